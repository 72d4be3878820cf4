# Sourced by check_evolution.sh and evolution_report.sh: their common options.
#   -m MOMENTS (1,000,000)  -s "SEEDS" (1 2 3 4 5)  -j JOBS (the machine's cores)  -k DIR (keep the runs)
moments=1000000
seeds="1 2 3 4 5"
jobs=$(nproc)
keep=
while getopts "m:s:j:k:" opt; do
  case $opt in
    m) moments=$OPTARG ;;
    s) seeds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keep=$OPTARG ;;
    *) exit 2 ;;
  esac
done
