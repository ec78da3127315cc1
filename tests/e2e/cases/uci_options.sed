s/ hashfull [0-9]+ / hashfull H /
/^info (time|currmove) /d
s/ time [0-9]+ nodes [0-9]+( nps [0-9]+)? / time T nodes N /
s/ score cp -?[0-9]+ / score cp S /
/^info multipv [23] /s/ pv .*/ pv .../
s/^(info multipv 1 .* pv [a-h][1-8][a-h][1-8][qrbn]?) .+/\1 .../
