# The option list is pinned in the xboard case.
/^feature option=/d
