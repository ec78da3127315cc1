/^info /d
s/^(bestmove) [a-h][1-8][a-h][1-8][qrbn]?( ponder [a-h][1-8][a-h][1-8][qrbn]?)?$/\1 M/
# The option list is pinned in uci_options.
/^option name /d
