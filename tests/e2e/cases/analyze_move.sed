# The depths searched after the fifth (the fourth after the move), before the line that
# ends the search, vary.
/^ ( [6-9]|[1-9][0-9]) +-?[0-9]+ +[0-9]+ +[0-9]+  /d
/^ ( [5-9]|[1-9][0-9]) +-?[0-9]+ +[0-9]+ +[0-9]+  1\. \.\.\. /d
# The time column (centiseconds) of the thinking lines varies from run to run; masked
# after the deletions above, whose patterns read it as a number.
/^ [ 0-9][0-9] +-?[0-9]+ +[0-9]+ +[0-9]+  /s/^(.{14}).{9}/\1   time  /
