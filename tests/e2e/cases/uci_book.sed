/^info (time|currmove)/d
s/^(info multipv 1 depth [0-9]+) .*/\1/
# The option list is pinned in uci_options.
/^option name /d
# The first search is stopped somewhere after its fifth depth: the depths after that, and
# the move and reply they settle on, vary. (A move from the book would come with its line.)
/^info multipv 1 depth ([6-9]|[1-9][0-9])$/d
0,/^bestmove/s/^bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]$/bestmove (searched) ponder (its reply)/
