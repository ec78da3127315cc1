# Times and speeds vary; the table fullness and the depths do not.
/^info (time|currmove) /d
s/ time [0-9]+ nodes [0-9]+( nps [0-9]+)? / time T nodes N /
# The option list is pinned in uci_options.
/^option name /d
