# The time column (centiseconds) of the thinking lines varies from run to run.
/^ [ 0-9][0-9] +-?[0-9]+ +[0-9]+ +[0-9]+  /s/^(.{14}).{9}/\1   time  /
