# The mesh surface3d draws by default, for gnuplot: 50 samples per curve and 50 curves per
# direction over [-2.5, 2.5]^2, lines only, no axes. The benchmark scripts load it before plotting
#   splot exp(-x**2 - y**2) * cos(4*x**2 + 2*y**2) with lines linecolor rgb "red"
set samples 50, 50
set isosamples 50, 50
set xrange [-2.5:2.5]
set yrange [-2.5:2.5]
unset key
unset border
unset tics
