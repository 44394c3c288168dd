#!/usr/bin/env bash
# Fetches a Debian source package with apt-get source, through an apt configuration of its
# own: source entries for the Debian archives the machine already uses, in a folder of the
# caller's. The machine's own lists and sources stay as they are. Sourced by the Windows
# build scripts:
#   softkey_debian_source APT_DIR DEST PACKAGE VERSION
# unpacks PACKAGE=VERSION (patched, as dpkg-source leaves it) below DEST and prints the
# folder it made. When the archive no longer has that Debian revision (a security update
# replaced it), it takes the newest revision of the same upstream version that can be had, and says so;
# the folder's debian/changelog tells which one it is.
softkey_debian_source() {
  local apt_dir=$1 dest=$2 package=$3 version=$4
  if [ ! -f "$apt_dir/apt.conf" ]; then
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    local signed_by=""
    if [ -r "$keyring" ]; then signed_by="[signed-by=$keyring] "; fi
    LC_ALL=C apt-cache policy | awk -v opt="$signed_by" '
      /^ *[0-9]+ [a-z]+:\/\// { uri = $2; split($3, sc, "/"); suite = sc[1]; comp = sc[2]; next }
      uri != "" && /release / && /o=Debian,/ { print "deb-src " opt uri " " suite " " comp }
      { uri = "" }' | sort -u > "$apt_dir/sources.list"
    if [ ! -s "$apt_dir/sources.list" ]; then
      echo "apt knows no Debian archive to take the source of $package from" >&2
      return 1
    fi
    cat > "$apt_dir/apt.conf.new" <<CONF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
CONF
    APT_CONFIG=$apt_dir/apt.conf.new apt-get update -qq >&2 || return 1
    mv "$apt_dir/apt.conf.new" "$apt_dir/apt.conf"
  fi
  mkdir -p "$dest"
  local before
  before=$(find "$dest" -mindepth 1 -maxdepth 1 -type d | sort)
  if ! (cd "$dest" && APT_CONFIG=$apt_dir/apt.conf apt-get source -qq --only-source "$package=$version" >&2 2>/dev/null); then
    local upstream=${version#*:}
    upstream=${upstream%-*}
    local candidates
    candidates=$(APT_CONFIG=$apt_dir/apt.conf apt-cache showsrc --only-source "$package" 2>/dev/null |
      sed -n 's/^Version: //p' | awk -v u="$upstream" '{ v = $0; sub(/^[0-9]+:/, "", v); sub(/-[^-]*$/, "", v) } v == u' |
      sort -Vr -u)
    local candidate fetched=""
    for candidate in $candidates; do
      if (cd "$dest" && APT_CONFIG=$apt_dir/apt.conf apt-get source -qq --only-source "$package=$candidate" >&2 2>/dev/null); then
        fetched=$candidate
        break
      fi
    done
    if [ -z "$fetched" ]; then
      echo "the Debian archives have no source of $package $upstream to be had" >&2
      return 1
    fi
    echo "$package $version is no longer in the archive: took $fetched, of the same upstream version" >&2
  fi
  local made
  made=$(comm -13 <(echo "$before") <(find "$dest" -mindepth 1 -maxdepth 1 -type d | sort) | head -n 1)
  if [ -z "$made" ]; then
    echo "apt-get source left no folder of $package in $dest" >&2
    return 1
  fi
  echo "$made"
}
