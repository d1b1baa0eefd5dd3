#!/bin/sh
# The page's HTML passes html-validate's standard rules: the document's structure and
# its accessibility attributes, not a style of writing. html-validate comes with the web
# tests' npm packages (npm ci in the folder that holds package.json); skipped (77)
# without them.
# Usage: html_valid.sh PAGE.html
HERE=$(cd "$(dirname "$0")" && pwd)
if [ -x "$HERE/node_modules/.bin/html-validate" ]; then
  exec "$HERE/node_modules/.bin/html-validate" --preset standard "$1"
fi
echo "SKIPPED: html-validate is not installed (npm ci in the web tests' folder)"
exit 77
