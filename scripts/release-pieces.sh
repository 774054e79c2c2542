# shellcheck shell=bash
# The steps the release scripts share (sourced by windows-release.sh, disk-release.sh and
# web-release.sh).
#
#   release_exe WINDOWS_BUILD STAGE   glasswing.exe of the Windows build, stripped, into STAGE
#   release_zip STAGE ZIP             STAGE zipped as ZIP, one folder of STAGE's name inside
#   release_disk DISK STAGE           the disk folder DISK copied to STAGE as a release holds it
#   release_name TITLE FOLDER         the archive's name: TITLE (else FOLDER's name) in file-name-safe
#                                     characters, at most release_name_length of them
#   release_shown TEXT                TEXT with control characters and bidirectional overrides
#                                     escaped (\x1b, \u202e), safe to print on a terminal
release_name_length=64

release_exe() {
  mkdir -p "$2"
  x86_64-w64-mingw32-strip -o "$2/glasswing.exe" "$1/glasswing.exe"
}

release_zip() {
  local zip
  zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  rm -f "$zip"
  (cd "$(dirname "$1")" && zip -qr "$zip" "$(basename "$1")")
}

release_shown() {
  perl -MEncode -e '
    my $s = decode("UTF-8", $ARGV[0], sub { sprintf "\\x%02x", shift });
    $s =~ s/([\x00-\x1f\x7f])/sprintf "\\x%02x", ord $1/ge;
    $s =~ s/([\x{80}-\x{9f}\x{202a}-\x{202e}\x{2066}-\x{2069}])/sprintf "\\u%04x", ord $1/ge;
    binmode STDOUT, ":encoding(UTF-8)"; print $s' -- "$1"
}

release_name() {
  local name
  safe() { printf '%s' "$1" | tr -c 'A-Za-z0-9._-' '-' | sed 's/--*/-/g; s/^[-.]*//' | cut -c "1-$release_name_length" | sed 's/[-.]*$//'; }
  name=$(safe "$1")
  [ -n "$name" ] || name=$(safe "$(basename "$2")")
  printf '%s\n' "${name:-disk}"
}

# The release holds what the disk is: disk.toml, the files it names, the skin's pictures and the
# other regular files of the folder, each copied as a plain file. Left out, each with a line on
# stderr: hidden files and folders (.git, an editor's swap file), a symbolic link that leads out of
# the folder or nowhere, a link to a folder that holds it (a loop), and anything that is no
# regular file or folder (a FIFO, a device, a socket). Links that stay inside are followed.
release_disk() {
  local disk
  disk=$(realpath -e -- "$1")
  mkdir -p "$2"
  release_copy_folder "$disk" "$2" "" "$disk" "$disk"
}

# release_copy_folder SOURCE TARGET SHOWN DISK FOLDERS...: SOURCE's entries into TARGET; SHOWN is
# SOURCE as the lines name it, DISK the disk's resolved folder, FOLDERS the resolved folders
# being copied (SOURCE's own last), which a link must not lead back to.
release_copy_folder() {
  local source=$1 target=$2 shown=$3 disk=$4 entry name real folder why
  shift 4
  while IFS= read -r -d '' entry; do
    name=${entry##*/}
    why=
    real=$(realpath -e -- "$entry" 2>/dev/null) || real=
    if [[ $name == .* ]]; then
      why="a hidden file or folder"
    elif [ -z "$real" ]; then
      why="a symbolic link that leads nowhere"
    elif [[ $real/ != "$disk"/* ]]; then
      why="a symbolic link that leads out of the disk"
    elif [ -d "$entry" ]; then
      for folder in "$@"; do [ "$real" = "$folder" ] && why="a link to a folder that holds it"; done
    elif [ ! -f "$entry" ]; then
      why="not a regular file (a FIFO, a device or a socket)"
    elif [ ! -r "$entry" ]; then
      why="a file that cannot be read"
    fi
    if [ -n "$why" ]; then
      echo "release: left out $(release_shown "$shown$name"): $why" >&2
    elif [ -d "$entry" ]; then
      mkdir "$target/$name"
      release_copy_folder "$entry" "$target/$name" "$shown$name/" "$disk" "$@" "$real"
    else
      cp -- "$entry" "$target/$name"
    fi
  done < <(find "$source/" -mindepth 1 -maxdepth 1 -print0 | sort -z)
}
