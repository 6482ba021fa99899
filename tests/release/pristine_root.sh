# Sourced by the release tests: a pristine Debian 12 root to install into, as a machine
# that has never seen the project. debootstrap makes a minimal root (minbase) once from
# the mirror this machine's apt uses and keeps it under ~/.cache/zirod-debian12
# (ZIROD_PRISTINE_CACHE moves it); every test works on a fresh copy of it. Needs root
# (debootstrap, mount, chroot).
#   make_root NAME       sets $root to a fresh copy, with /proc, /dev and the X display inside
#   in_root CMD...       runs a shell command line in it (as root)
#   apt_in_root ARGS...  apt-get in it, quietly, without questions
# The copies and their mounts go when the shell exits.

[ "$(id -u)" -eq 0 ] || { echo "pristine: debootstrap and chroot need root (sudo -E $0 ...)"; exit 1; }
pristine_cache="${ZIROD_PRISTINE_CACHE:-$HOME/.cache/zirod-debian12}"
pristine_work="$(mktemp -d)"
pristine_mounts=()

pristine_cleanup() {
    local i
    for ((i = ${#pristine_mounts[@]} - 1; i >= 0; i--)); do
        umount -l "${pristine_mounts[i]}" 2> /dev/null || true
    done
    rm -rf --one-file-system "$pristine_work"
}
trap pristine_cleanup EXIT

# the first deb822 or one-line source of this machine for Debian itself
pristine_mirror() {
    local uri
    uri="$(cat /etc/apt/sources.list.d/*.sources 2> /dev/null | sed -n 's/^URIs:[[:space:]]*//p' | grep -v security | head -n 1)"
    [ -n "$uri" ] || uri="$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\{0,1\}\([^[:space:]]*\).*bookworm.*/\2/p' /etc/apt/sources.list 2> /dev/null | grep -v security | head -n 1)"
    echo "${uri:-http://deb.debian.org/debian}"
}

pristine_base() {
    if [ ! -f "$pristine_cache/base/etc/debian_version" ]; then
        command -v debootstrap > /dev/null || { echo "pristine: debootstrap is missing (apt install debootstrap)"; exit 1; }
        local mirror
        mirror="$(pristine_mirror)"
        echo "pristine: debootstrap --variant=minbase bookworm from $mirror into $pristine_cache (once)"
        rm -rf "$pristine_cache/base.tmp"
        mkdir -p "$pristine_cache"
        debootstrap --variant=minbase bookworm "$pristine_cache/base.tmp" "$mirror" > "$pristine_cache/debootstrap.log" 2>&1 \
            || { tail -n 20 "$pristine_cache/debootstrap.log"; exit 1; }
        # the same sources as this machine (security updates included)
        rm -f "$pristine_cache/base.tmp/etc/apt/sources.list"
        cp /etc/apt/sources.list.d/*.sources "$pristine_cache/base.tmp/etc/apt/sources.list.d/" 2> /dev/null \
            || cp /etc/apt/sources.list "$pristine_cache/base.tmp/etc/apt/sources.list"
        mv "$pristine_cache/base.tmp" "$pristine_cache/base"
    fi
}

make_root() {
    pristine_base
    root="$pristine_work/$1"
    cp -a "$pristine_cache/base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc" && pristine_mounts+=("$root/proc")
    mount --bind /dev "$root/dev" && pristine_mounts+=("$root/dev")
    mount -t tmpfs tmpfs "$root/dev/shm" && pristine_mounts+=("$root/dev/shm")
    # the display of the machine (xvfb-run's), for the app's window
    if [ -d /tmp/.X11-unix ]; then
        mkdir -p "$root/tmp/.X11-unix"
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && pristine_mounts+=("$root/tmp/.X11-unix")
    fi
    [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ] && cp "$XAUTHORITY" "$root/tmp/Xauthority" && chmod 644 "$root/tmp/Xauthority"
    return 0
}

# the command line that runs a shell command line in the root, as $root_user when it is
# set (a user made with add_user), else as root; in $root_command
make_root_command() {
    local user="${root_user:-root}" home=/root
    [ "$user" = root ] || home="/home/$user"
    root_command=(chroot --userspec="$user:$user" "$root" env -i
        PATH="$home/.local/bin:/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
        HOME="$home" USER="$user" LANG=C.UTF-8 DISPLAY="${DISPLAY:-}" XAUTHORITY=/tmp/Xauthority
        DEBIAN_FRONTEND=noninteractive sh -c "$*")
}

in_root() {
    make_root_command "$@"
    "${root_command[@]}"
}

add_user() {
    local saved="${root_user:-}"
    root_user=""
    in_root "useradd --create-home --shell /bin/sh '$1'"
    root_user="$saved"
}

apt_in_root() {
    root_user="" in_root "apt-get -qq -o=Dpkg::Use-Pty=0 -y $(printf '%q ' "$@")" > "$pristine_work/apt.log" 2>&1 \
        || { tail -n 30 "$pristine_work/apt.log"; echo "pristine: apt-get $* failed"; exit 1; }
}

# the packages installed in the root, one a line
installed_packages() {
    root_user="" in_root "dpkg-query -W -f='\${Status} \${Package}\n'" | sed -n 's/^install ok installed //p' | sort
}
