s/ hashfull [0-9]+ / hashfull H /
/^info (time|currmove) /d
/ score cp /d
s/ time [0-9]+ nodes [0-9]+( nps [0-9]+)? / time T nodes N /
# The option list is pinned in uci_options.
/^option name /d
