/^info (time|currmove)/d
s/^(info multipv 1 depth [0-9]+) .*/\1/
