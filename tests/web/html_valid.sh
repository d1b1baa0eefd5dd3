#!/bin/sh
# The page's HTML passes html-validate's standard rules: the document's structure and
# its accessibility attributes, not a style of writing; and the page itself, outside its
# dialogs, has a level-one heading, as accessibility checkers ask. html-validate comes
# with the web tests' npm packages (npm ci in the folder that holds package.json);
# skipped (77) without them.
# Usage: html_valid.sh PAGE.html
HERE=$(cd "$(dirname "$0")" && pwd)
if [ ! -x "$HERE/node_modules/.bin/html-validate" ]; then
  echo "SKIPPED: html-validate is not installed (npm ci in the web tests' folder)"
  exit 77
fi
"$HERE/node_modules/.bin/html-validate" --preset standard "$1" || exit 1
# The dialogs' own headings do not count: a closed dialog is no part of the page.
sed -n '/<main>/,/<\/main>/p' "$1" | grep -q '<h1[ >]' || {
  echo "FAIL: $1 has no level-one heading outside its dialogs"
  exit 1
}
echo "html valid, with a level-one heading"
