/^info (time|currmove) /d
/ score cp /d
