# The option list is pinned in uci_options; the search lines hold times.
/^option name /d
/^info (multipv|depth|time|nodes|currmove)/d
s/^(bestmove) [a-h][1-8][a-h][1-8][qrbn]?( ponder [a-h][1-8][a-h][1-8][qrbn]?)?$/\1 M/
