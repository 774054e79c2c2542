# Fetches Debian source packages through a private apt configuration, so the machine's apt setup
# is left as it is: deb-src lines mirroring the machine's Debian deb lines, source indexes only.
# Sourced by the scripts that build libraries from Debian's sources (windows-deps.sh,
# web-deps.sh); `debian_sources_setup DIR NAME` sets up DIR/apt and fills `apt_opts` for apt-get,
# NAME prefixes its messages; `debian_source_dscs PACKAGE...` prints each package's .dsc name,
# the versions a cache of builds is keyed by.
debian_sources_setup() {
  local apt_dir=$1/apt name=$2 f
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  : >"$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep '/debian' | sed 's/^deb/deb-src/' \
      >>"$apt_dir/sources.list" || true
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    # One deb822 stanza a paragraph; keep those of Debian's archives, as source stanzas.
    awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*\/debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
      >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1" -q)
  apt-get "${apt_opts[@]}" update >"$apt_dir/update.log" 2>&1 || {
    echo "$name: apt-get update of the source indexes failed:" >&2
    cat "$apt_dir/update.log" >&2
    exit 1
  }
}

debian_source_dscs() {
  local p dsc
  for p in "$@"; do
    dsc=$(apt-get "${apt_opts[@]}" source --print-uris "$p" | awk '$2 ~ /\.dsc$/ {print $2; exit}')
    [ -n "$dsc" ] || { echo "no source package $p in the archive" >&2; exit 1; }
    echo "$dsc"
  done
}
