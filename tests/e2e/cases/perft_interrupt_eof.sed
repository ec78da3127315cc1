s/^ Time:  [0-9.]+$/ Time:  (masked)/
s/^ Knps:  [0-9.]+$/ Knps:  (masked)/
