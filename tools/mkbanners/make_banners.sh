#!/usr/bin/env bash
# Draws the demo banners of the program directory (tall 79 x 550 JPEGs for the client Kestrum,
# each in its own colours), the start-up picture "berechnung13.dat" and the banner list
# "banner1.txt" that names them, and writes them into demo/ (or the directory given).
# The banner list is written as a Windows program would have: Windows-1252 with CR LF.
# Needs ImageMagick and the DejaVu fonts (both in deps/debian-packages.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$here/demo}
mkdir -p "$out"

# Some systems shadow ImageMagick's convert with something else; take the first real one.
im=""
for candidate in magick convert-im6.q16 /usr/bin/convert convert; do
    if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -version 2>/dev/null | grep -q ImageMagick; then
        im=$candidate
        break
    fi
done
[ -n "$im" ] || { echo "ImageMagick is needed (apt-get install imagemagick)" >&2; exit 1; }

fonts=/usr/share/fonts/truetype/dejavu
bold=$fonts/DejaVuSans-Bold.ttf
regular=$fonts/DejaVuSans.ttf
condensed=$fonts/DejaVuSansCondensed-Bold.ttf
regular_condensed=$fonts/DejaVuSansCondensed.ttf
W=79
H=550

# banner FILE: draws one banner from these variables (texts are UTF-8; "\n" breaks a line, and
# every line is set by hand so that nothing is cut at the narrow width):
#   top, bottom   background gradient        ink      text colour
#   accent        product band and button    on_accent  text colour on the accent
#   product, headline, symbol (in the circle), body, offer, button
banner() {
    local file=$1
    "$im" -size ${W}x${H} "gradient:$top-$bottom" \
        \( -size ${W}x34 xc:none -fill "$ink" -font "$bold" -pointsize 15 -gravity center \
           -annotate +0+0 'Kestrum' \) -gravity north -geometry +0+10 -composite \
        -fill "$ink" -draw "rectangle 14,44 64,45" \
        \( -size ${W}x22 "xc:$accent" -fill "$on_accent" -font "$condensed" -pointsize 9 -gravity center \
           -annotate +0+0 "$product" \) -gravity north -geometry +0+56 -composite \
        \( -size ${W}x120 xc:none -fill "$ink" -font "$condensed" -pointsize 12 -gravity center \
           -interline-spacing -1 -annotate +0+0 "$headline" \) -gravity north -geometry +0+86 -composite \
        -fill none -stroke "$accent" -strokewidth 3 -draw "circle 39,248 39,222" -stroke none \
        \( -size ${W}x52 xc:none -fill "$ink" -font "$bold" -pointsize 24 -gravity center \
           -annotate +0+0 "$symbol" \) -gravity north -geometry +0+222 -composite \
        \( -size ${W}x140 xc:none -fill "$ink" -font "$regular_condensed" -pointsize 8 -gravity center \
           -annotate +0+0 "$body" \) -gravity north -geometry +0+288 -composite \
        \( -size ${W}x50 xc:none -fill "$ink" -font "$bold" -pointsize 9 -gravity center \
           -annotate +0+0 "$offer" \) -gravity north -geometry +0+434 -composite \
        -fill "$accent" -stroke "$ink" -strokewidth 1 -draw "roundrectangle 5,494 73,528 6,6" -stroke none \
        \( -size 68x34 xc:none -fill "$on_accent" -font "$condensed" -pointsize 9 -gravity center \
           -annotate +0+0 "$button" \) -gravity north -geometry +0+494 -composite \
        -fill "$ink" -font "$regular" -pointsize 7 -gravity south -annotate +0+8 'kestrum.example' \
        -strip -sampling-factor 1x1 -quality 88 "jpeg:$out/$file"
}

top='#0b4f9c' bottom='#0a2a55' ink=white accent='#f5a623' on_accent='#0a2a55'
product='BUCHHALTUNG' headline=$'Steuern\nim Griff' symbol='€'
body=$'Belege erfassen,\nUmsatzsteuer\nautomatisch\nberechnen,\nVoranmeldung\ndirekt ans\nFinanzamt.'
offer=$'30 Tage\ngratis' button='Jetzt testen »'
banner kestrum_buchhaltung.jpg

top='#2e9e4f' bottom='#145a2a' ink=white accent='#ffffff' on_accent='#145a2a'
product='LOHN & GEHALT' headline=$'Lohn-\nabrechnung\nin Minuten' symbol='✓'
body=$'Für Betriebe\nmit 1 bis 50\nMitarbeitern.\nImmer aktuell\nmit allen\nBeitragssätzen.'
offer=$'ab 4,90 €\nje Mitarbeiter' button='Mehr erfahren'
banner kestrum_lohn.jpg

top='#ffb347' bottom='#d9480f' ink='#3b1000' accent='#7a1f00' on_accent=white
product='KASSE' headline=$'Die Kasse\nfür Ihr\nGeschäft' symbol='%'
body=$'Bon, Tages-\nabschluss und\nKassenbuch –\nGoBD-konform\nund sofort\nstartklar.'
offer=$'nur 19 €\nim Monat' button=$'Angebot\nansehen'
banner kestrum_kasse.jpg

top='#5b2c83' bottom='#2b0f45' ink=white accent='#e4007c' on_accent=white
product='BERATUNG' headline=$'Fragen\nzur Umsatz-\nsteuer?' symbol='?'
body=$'Unsere Steuer-\nexperten helfen\nIhnen persönlich\n– schnell und\nverständlich.'
offer=$'Erstgespräch\nkostenlos' button=$'Termin\nvereinbaren'
banner kestrum_beratung.jpg

top='#e8f4f8' bottom='#9fd3e6' ink='#083344' accent='#0b7285' on_accent=white
product='RECHNUNG' headline=$'Rechnungen\nschreiben\nin Sekunden' symbol='§'
body=$'Netto, MwSt.\nund Brutto\nautomatisch\nrichtig – auch\nfür Kunden im\nEU-Ausland.'
offer=$'Jetzt neu:\nE-Rechnung' button=$'Kostenlos\nstarten'
banner kestrum_rechnung.jpg

# The start-up picture shown until the first banner change.
top='#ffffff' bottom='#dfe7f1' ink='#0a2a55' accent='#0b4f9c' on_accent=white
product='MWST-RECHNER' headline=$'Ihr Mehr-\nwertsteuer-\nrechner' symbol='%'
body=$'Netto, MwSt.\nund Brutto für\n17 Länder\nEuropas –\npräsentiert\nvon Kestrum.'
offer=$'Viel Erfolg!' button=$'Zur Website'
banner berechnung13.dat

# Fields: name; picture; click target; display time in ms; date; tooltip; a number.
{
    printf '%s\r\n' \
        'Kestrum Buchhaltung;kestrum_buchhaltung.jpg;https://www.kestrum.example/buchhaltung;5000;01.03.2024;Kestrum Buchhaltung – Steuern im Griff, 30 Tage gratis;1' \
        'Kestrum Lohn;kestrum_lohn.jpg;https://www.kestrum.example/lohn;4000;01.03.2024;Kestrum Lohn – Lohnabrechnung für Ihr Büro;2' \
        'Kestrum Kasse;kestrum_kasse.jpg;https://www.kestrum.example/kasse;4500;15.04.2024;Kestrum Kasse – die Kasse für Ihr Geschäft;3' \
        'Kestrum Beratung;kestrum_beratung.jpg;https://www.kestrum.example/beratung;6000;15.04.2024;Kestrum Beratung – Fragen zur Umsatzsteuer? Wir helfen gern;4' \
        'Kestrum Rechnung;kestrum_rechnung.jpg;https://www.kestrum.example/rechnung;5000;02.05.2024;Kestrum Rechnung – Brutto, Netto und MwSt. auf einen Blick;5'
} | iconv -f UTF-8 -t WINDOWS-1252 > "$out/banner1.txt"

echo "Banners written to $out"
