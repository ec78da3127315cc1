/^info (time|currmove)/d
s/^(info multipv 1 depth [0-9]+) .*/\1/
# The option list is pinned in uci_options.
/^option name /d
