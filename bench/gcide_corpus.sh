# Sourced by the benchmark scripts: a corpus of whole copies of dict-gcide.
#
#   gcide_corpus WORK FOLDER MB
# decompresses dict-gcide once into WORK/gcide.txt and fills FOLDER with the
# whole number of copies of it (hard links where the file system allows)
# nearest to MB megabytes, at least one: 400 gives ten copies, 399.5 MB.
# Copies already there are kept, and copies beyond that number removed.  Sets
# gcide_one (the decompressed file), gcide_copies and gcide_bytes (the
# corpus's size).
gcide_corpus() {
  local work=$1 folder=$2 mb=$3 size i
  mkdir -p "$work" "$folder"
  gcide_one="$work/gcide.txt"
  [ -s "$gcide_one" ] || zcat /usr/share/dictd/gcide.dict.dz > "$gcide_one"
  size=$(stat -c %s "$gcide_one")
  gcide_copies=$(( (mb * 1000000 + size / 2) / size ))
  [ "$gcide_copies" -ge 1 ] || gcide_copies=1
  i=$((gcide_copies + 1))
  while [ -e "$folder/gcide_$i.txt" ]; do rm -f "$folder/gcide_$i.txt"; i=$((i + 1)); done
  for i in $(seq 1 "$gcide_copies"); do
    [ -e "$folder/gcide_$i.txt" ] || ln "$gcide_one" "$folder/gcide_$i.txt" 2>/dev/null ||
      cp "$gcide_one" "$folder/gcide_$i.txt"
  done
  gcide_bytes=$(( size * gcide_copies ))
}
