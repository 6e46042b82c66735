// The calculator's main window written plainly on Qt Widgets, as the yardstick for what the
// window layer costs at start-up: the same controls, texts, positions and sizes, the same
// start-up picture, window icon, banner list and settings traffic, and none of the layer.
//   bench_plain_dialog PROGRAM_DIR     (the directory that holds the program's files)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <clocale>

namespace {

const char* const kCountries[] = {
    "Belgien", "Dänemark", "Deutschland", "Finnland", "Frankreich", "Griechenland",
    "Großbritannien", "Irland", "Italien", "Luxemburg", "Niederlande", "Norwegen",
    "Österreich", "Portugal", "Schweden", "Schweiz", "Spanien",
};
const char* const kDefaultRates[] = {
    "21,0", "25,0", "16,0", "21,0", "20,6", "18,0", "17,5", "21,0", "19,0",
    "15,0", "17,5", "23,0", "20,0", "17,0", "25,0", "6,5", "16,0",
};

// Positions are dialog units of the template font, turned into pixels as a dialog does.
class Units {
public:
    explicit Units(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        m_x = std::max(1, (width / 26 + 1) / 2);
        m_y = std::max(1, metrics.height());
    }
    QRect Rect(int x, int y, int cx, int cy) const
    {
        return {x * m_x / 4, y * m_y / 8, cx * m_x / 4, cy * m_y / 8};
    }

private:
    int m_x = 6;
    int m_y = 13;
};

template <class W>
W* Place(QWidget* parent, const Units& units, int x, int y, int cx, int cy, W* widget)
{
    widget->setParent(parent);
    widget->setGeometry(units.Rect(x, y, cx, cy));
    return widget;
}

QLabel* Link(QWidget* parent, const Units& units, QRect r, const QString& caption, const QString& url,
             const QString& tip)
{
    auto* link = Place(parent, units, r.x(), r.y(), r.width(), r.height(),
                       new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url, caption)));
    link->setOpenExternalLinks(true);
    link->setToolTip(tip);
    return link;
}

class PlainDialog : public QDialog {
public:
    explicit PlainDialog(const QString& programDir)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(8);
        font.setStyleHint(QFont::SansSerif);
        setFont(font);
        const Units u(font);
        setWindowTitle(QStringLiteral("Mehrwertsteuerberechnung"));
        setFixedSize(u.Rect(0, 0, 333, 385).size());

        auto edit = [&](int y) {
            auto* e = Place(this, u, 125, y, 38, 14, new QLineEdit);
            e->setAlignment(Qt::AlignRight);
            return e;
        };
        Place(this, u, 70, 46, 256, 104, new QGroupBox(QStringLiteral("Berechnung:")));
        Place(this, u, 70, 307, 256, 43, new QGroupBox);
        Place(this, u, 70, 155, 256, 40, new QGroupBox(QStringLiteral("Einstellung")));
        m_net = edit(66);
        m_rate = edit(85);
        m_vat = edit(104);
        m_gross = edit(123);
        m_countryRate = edit(170);
        m_country = Place(this, u, 193, 170, 126, 14, new QComboBox);
        for (const char* name : kCountries)
            m_country->addItem(QString::fromUtf8(name));
        auto* ok = Place(this, u, 106, 358, 50, 14, new QPushButton(QStringLiteral("Beenden")));
        ok->hide();
        auto* thousands = Place(this, u, 71, 228, 222, 10, new QCheckBox(QStringLiteral("Tausenderpunkte unterstützen")));
        thousands->hide();
        auto* cancel = Place(this, u, 174, 361, 50, 14, new QPushButton(QStringLiteral("Beenden")));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        const struct {
            const char* text;
            int x, y, cx, cy;
            Qt::Alignment align;
        } labels[] = {
            {"Land:", 170, 172, 20, 8, Qt::AlignLeft},
            {"Netto:", 78, 68, 20, 8, Qt::AlignLeft},
            {"Programmentwicklung und Gestaltung:", 80, 314, 237, 9, Qt::AlignHCenter},
            {"Vornhag GmbH.", 132, 326, 52, 8, Qt::AlignLeft},
            {"Alle Angaben ohne Gewährleistung.", 74, 338, 248, 8, Qt::AlignHCenter},
            {"MwSt:", 78, 108, 21, 8, Qt::AlignLeft},
            {"Brutto:", 78, 127, 22, 8, Qt::AlignLeft},
            {"% MwSt:", 78, 88, 28, 8, Qt::AlignLeft},
            {"% MwSt:", 78, 172, 28, 8, Qt::AlignLeft},
        };
        for (const auto& l : labels)
            Place(this, u, l.x, l.y, l.cx, l.cy, new QLabel(QString::fromUtf8(l.text)))->setAlignment(l.align | Qt::AlignTop);
        auto* sponsorLine = Place(this, u, 72, 34, 168, 8, new QLabel(QStringLiteral("Einfach weniger zahlen: Versicherungsvergleich bei")));
        sponsorLine->hide();

        Link(this, u, QRect(32, 10, 100, 14), QStringLiteral("http://www.kestrum.example/"),
             QStringLiteral("http://www.kestrum.example/"), QStringLiteral("Kestrum's Homepage"));
        Link(this, u, QRect(238, 33, 60, 9), QStringLiteral("www.Sponsor.example"),
             QStringLiteral("http://www.sponsor.example/"), QStringLiteral("www.sponsor.example"))->hide();
        Link(this, u, QRect(186, 324, 58, 9), QStringLiteral("vornhag.example"),
             QStringLiteral("http://vornhag.example/"), QStringLiteral("Vornhag Gmbh"));

        // The icon, in the sizes the calculator gives its window, and the banner area with its
        // start-up picture.
        QIcon icon;
        for (int size : {16, 32, 48, 64, 128, 256})
            icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
        setWindowIcon(icon);
        Place(this, u, 7, 7, 20, 20, new QLabel)->setPixmap(icon.pixmap(32));
        auto* banner = Place(this, u, 7, 36, 60, 256, new QLabel);
        banner->resize(83, 554);
        banner->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        banner->setToolTip(QStringLiteral("Kestrum's Homepage"));
        const QImage startup(programDir + QStringLiteral("/berechnung13.dat"), "JPG");
        if (!startup.isNull())
            banner->setPixmap(QPixmap::fromImage(startup.scaled(79, 550)));

        // The banner list is read at start, as the calculator does before it arms its timer.
        QFile list(programDir + QStringLiteral("/banner1.txt"));
        if (list.open(QIODevice::ReadOnly))
            m_banners = QString::fromLatin1(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        RestoreSettings();
    }

    ~PlainDialog() override { SaveSettings(); }

private:
    void RestoreSettings()
    {
        QSettings settings(QStringLiteral("Tellaryn"), QStringLiteral("quorvel"));
        settings.beginGroup(QStringLiteral("MAIN"));
        const int country = settings.value(QStringLiteral("CURRENCY_IN"), 2).toInt();
        m_country->setCurrentIndex(country);
        const QString key = QStringLiteral("UST%1").arg(country);
        m_countryRate->setText(settings.value(key, QString::fromUtf8(kDefaultRates[std::clamp(country, 0, 16)])).toString());
        m_gross->setText(settings.value(QStringLiteral("BRUTTO")).toString());
        m_net->setText(settings.value(QStringLiteral("NETTO")).toString());
        m_vat->setText(settings.value(QStringLiteral("MWST")).toString());
        m_rate->setText(settings.value(QStringLiteral("MWST_PROZ"), QStringLiteral("16,0")).toString());
    }

    void SaveSettings()
    {
        QSettings settings(QStringLiteral("Tellaryn"), QStringLiteral("quorvel"));
        settings.beginGroup(QStringLiteral("MAIN"));
        settings.setValue(QStringLiteral("KP"), 0);
        settings.setValue(QStringLiteral("CURRENCY_IN"), m_country->currentIndex());
        settings.setValue(QStringLiteral("BRUTTO"), m_gross->text());
        settings.setValue(QStringLiteral("NETTO"), m_net->text());
        settings.setValue(QStringLiteral("MWST"), m_vat->text());
        settings.setValue(QStringLiteral("MWST_PROZ"), m_rate->text());
    }

    QLineEdit* m_net = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_vat = nullptr;
    QLineEdit* m_gross = nullptr;
    QLineEdit* m_countryRate = nullptr;
    QComboBox* m_country = nullptr;
    QStringList m_banners;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTexts);
    const QString programDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    PlainDialog dialog(programDir);
    dialog.show();
    return app.exec();
}
