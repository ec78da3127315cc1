# The option list is pinned in uci_options.
/^option name /d
