# The Debian sources that this machine's apt names, for the roots that scripts/fresh-root.sh and
# scripts/debian-build.sh make; sourced by both (as root, without common.sh).
#   apt_mirror    the first Debian mirror named, one-line or deb822 form
#   apt_security  the security source: the entry whose suite is SUITE-security
apt_mirror() {
  {
    sed -nE 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/p' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
    sed -nE 's/^URIs:[[:space:]]*([^[:space:]]+).*/\1/p' /etc/apt/sources.list.d/*.sources \
      2>/dev/null || true
  } | grep -vE 'security|[-/]updates' | grep -E '/debian/?$' | head -n 1
}
apt_security() {
  {
    sed -nE 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+[^[:space:]]+-security([[:space:]].*)?$/\2/p' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
    awk '/^[[:space:]]*$/ { if (security && uri) print uri; uri = ""; security = 0 }
      /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i ~ /-security$/) security = 1 }
      END { if (security && uri) print uri }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true
  } | head -n 1
}
