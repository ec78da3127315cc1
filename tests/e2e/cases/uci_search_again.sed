# A position searched again shows the whole line and a ponder move, not a line that a
# table hit cut after its first move. Times and speeds vary.
/^info (time|currmove) /d
s/ time [0-9]+ nodes [0-9]+( nps [0-9]+)? / time T nodes N /
# The option list is pinned in uci_options.
/^option name /d
