/^info (time|currmove) /d
s/ time [0-9]+ nodes [0-9]+( nps [0-9]+)? / time T nodes N /
# The option list is pinned in uci_options; this case keeps the option it is about.
/^option name UCI_Chess960 /!{/^option name /d}
