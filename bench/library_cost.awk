# Reads an uncompressed callgrind profile and prints what one of `pairs` creates and frees costs the
# library: its own instructions, plus those of all it calls except the stand-in engine.

/^ob=/    { in_library = /libtumblewick\.so$/ }
/^cob=/   { callee_counts = !/libtumblewick\.so$/ && !/tumblewick-bench$/ }
/^cfn=/   { callee_is_malloc = /^cfn=malloc$/ }
/^calls=/ { is_call = 1; if (in_library && callee_is_malloc) allocations += substr($1, 7) }

/^[0-9]/ {
  if (in_library && (!is_call || callee_counts)) instructions += $2
  is_call = callee_counts = 0
}

END {
  if (instructions == 0) { print "the profile holds nothing of the library"; exit 1 }
  printf "%.0f instructions, %g allocation(s)\n", instructions / pairs, allocations / pairs
}
