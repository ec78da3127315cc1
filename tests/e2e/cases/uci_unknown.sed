/^info /d
