#!/usr/bin/env bash
# The English catalogue follows the sources: lupdate over the window's code must find every text already there,
# translated, and no text that is gone. A new text of the window shows here until it has its translation.
#   traductions.sh SOURCE_DIR
set -u
src=${1:?usage: $0 SOURCE_DIR}
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
if [[ ! -x $lupdate ]]; then
  echo "traductions: IGNORÉ : lupdate manquant (qt6-l10n-tools)" >&2
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
ts=$src/ui/traductions/vireclat_en.ts
cp "$ts" "$work/vireclat_en.ts"
# The model's texts that the window shows are marked with VIRECLAT_TEXTE (data/Textes.cpp), lupdate's
# QT_TRANSLATE_NOOP under another name: the model has no Qt.
options=(-no-obsolete -locations none -source-language fr -target-language en
  -tr-function-alias QT_TRANSLATE_NOOP+=VIRECLAT_TEXTE)
(cd "$src" && "$lupdate" -silent "${options[@]}" ui controls vcl data/Textes.cpp -ts "$work/vireclat_en.ts") || exit 1
if ! diff -u "$ts" "$work/vireclat_en.ts"; then
  echo "traductions: le catalogue ne suit plus les textes de la fenêtre ; mettez-le à jour avec" >&2
  echo "  lupdate ${options[*]} ui controls vcl data/Textes.cpp -ts $ts" >&2
  echo "et traduisez les entrées « unfinished »." >&2
  exit 1
fi
if grep -q 'type="unfinished"' "$ts"; then
  echo "traductions: des entrées ne sont pas traduites :" >&2
  grep -B2 'type="unfinished"' "$ts" >&2
  exit 1
fi
# English punctuation: no space before « : », « ; », « ? » or « ! », and English quotation marks.
francaises=$(perl -CSD -0ne 'while (/<translation>(.*?)<\/translation>/sg) { my $t = $1; print "  $t\n" if $t =~ /[ \x{a0}\x{202f}][:;?!]|\x{ab}|\x{bb}/ }' "$ts")
if [[ -n $francaises ]]; then
  echo "traductions: des textes anglais gardent la ponctuation française :" >&2
  echo "$francaises" >&2
  exit 1
fi
echo "traductions: $(grep -c '<source>' "$ts") textes, tous traduits"
