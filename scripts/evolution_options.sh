# Sourced by check_evolution.sh and evolution_report.sh: their common options.
#   -m MOMENTS (1,000,000)  -s "SEEDS" (1 2 3 4 5)  -j JOBS (the machine's cores)
#   -t THREADS (threads per run; the machine's cores)  -k DIR (keep the runs)
#   -r DIR (read the runs kept in DIR by an earlier -k instead of running them again)
moments=1000000
seeds="1 2 3 4 5"
jobs=$(nproc)
threads=
keep=
reuse=
while getopts "m:s:j:t:k:r:" opt; do
  case $opt in
    m) moments=$OPTARG ;;
    s) seeds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    t) threads=$OPTARG ;;
    k) keep=$OPTARG ;;
    r) reuse=$OPTARG ;;
    *) exit 2 ;;
  esac
done
