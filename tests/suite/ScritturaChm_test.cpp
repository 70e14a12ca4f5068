// The help file writer of the demo and the tests, read back with chmlib as a CHM viewer reads
// it: the system object (language, title, first page, contents and index), the contents and
// index site maps, the pages and the context map; and the demo's help file as makedb writes it.
#include "common/ChmProva.h"
#include "common/ProcessoMenuHost.h"
#include "guidachm/GuidaDemo.h"
#include "suite/ui/HtmlHelp.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <chm_lib.h>

namespace {

// What a reader finds in a written help file: every internal object by its path.
struct ChmLetto {
    QMap<QString, QByteArray> oggetti;
    bool aperto = false;
};

int AccumulaOggettoChm(chmFile* chm, chmUnitInfo* ui, void* contesto) {
    auto* letto = static_cast<ChmLetto*>(contesto);
    QByteArray dati(static_cast<qsizetype>(ui->length), '\0');
    chm_retrieve_object(chm, ui, reinterpret_cast<unsigned char*>(dati.data()), 0, ui->length);
    letto->oggetti.insert(QString::fromUtf8(ui->path), dati);
    return CHM_ENUMERATOR_CONTINUE;
}

ChmLetto LeggiChmScritto(const QString& file) {
    ChmLetto letto;
    chmFile* chm = chm_open(QFile::encodeName(file).constData());
    if (chm) {
        letto.aperto = true;
        chm_enumerate(chm, CHM_ENUMERATE_ALL, AccumulaOggettoChm, &letto);
        chm_close(chm);
    }
    return letto;
}

// The system object's entries by code: after the version, (code, length, data) records.
QMap<int, QByteArray> VociSistema(const QByteArray& s) {
    QMap<int, QByteArray> voci;
    for (qsizetype i = 4; i + 4 <= s.size();) {
        const int codice = qFromLittleEndian<quint16>(s.constData() + i);
        const qsizetype lunghezza = qFromLittleEndian<quint16>(s.constData() + i + 2);
        voci.insert(codice, s.mid(i + 4, lunghezza));
        i += 4 + lunghezza;
    }
    return voci;
}

// The "Local" values of a site map, in their order.
QStringList PagineMappaSito(const QByteArray& mappa) {
    static const QRegularExpression locale(
        QStringLiteral(R"re(<param name="Local" value="([^"]*)">)re"));
    QStringList pagine;
    for (auto it = locale.globalMatch(QString::fromLatin1(mappa)); it.hasNext();) {
        pagine << it.next().captured(1);
    }
    return pagine;
}

}  // namespace

TEST(ScritturaGuida, AReaderFindsLanguageTitleFirstPageContentsIndexPagesAndMap) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("prova.chm");
    GuidaHtml guida = GuidaProva({{"/zeta.htm", "Zeta", "<h1>Z</h1>"},
                                  {"/pagine/alfa.htm", "Alfa & co", "<h1>A</h1>"},
                                  {"/senza.htm", "", "<h1>S</h1>"}},
                                 {{120, "pagine\\alfa.htm"}, {35400, "zeta.htm"}});
    guida.titolo = QStringLiteral("Guida è prova");
    ASSERT_TRUE(ScriviFileChm(file, guida));

    const ChmLetto letto = LeggiChmScritto(file);
    ASSERT_TRUE(letto.aperto);
    const QByteArray sistema = letto.oggetti.value("/#SYSTEM");
    ASSERT_GE(sistema.size(), 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(sistema.constData()), 3u);
    const QMap<int, QByteArray> voci = VociSistema(sistema);
    EXPECT_EQ(voci.value(0), QByteArray("prova.hhc", 10));
    EXPECT_EQ(voci.value(1), QByteArray("prova.hhk", 10));
    EXPECT_EQ(voci.value(2), QByteArray("zeta.htm", 9));           // the first page of the contents
    EXPECT_EQ(voci.value(3), QByteArray("Guida \xe8 prova", 14));  // Latin-1
    ASSERT_EQ(voci.value(4).size(), 36);
    EXPECT_EQ(qFromLittleEndian<quint32>(voci.value(4).constData()), 0x0410u);

    // The contents in the pages' order, the index by title (a page without one by file name).
    const QByteArray sommario = letto.oggetti.value("/prova.hhc");
    EXPECT_EQ(PagineMappaSito(sommario), QStringList({"zeta.htm", "pagine/alfa.htm", "senza.htm"}));
    EXPECT_TRUE(sommario.contains(R"(value="Alfa &amp; co")"));
    EXPECT_EQ(PagineMappaSito(letto.oggetti.value("/prova.hhk")),
              QStringList({"pagine/alfa.htm", "senza.htm", "zeta.htm"}));

    EXPECT_EQ(letto.oggetti.value("/pagine/alfa.htm"), "<h1>A</h1>");
    EXPECT_EQ(letto.oggetti.value("/zeta.htm"), "<h1>Z</h1>");
    EXPECT_EQ(PaginaContesto(file, 120), "/pagine/alfa.htm");
    EXPECT_EQ(PaginaContesto(file, 35400), "/zeta.htm");
    EXPECT_EQ(PaginaContesto(file, 7), std::nullopt);
}

TEST(ScritturaGuida, MakedbWritesTheDemoHelpFileThatF1Opens) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString guida = dir.filePath("evaspre.chm");
    QProcess makedb;
    makedb.start(kMakeDb, {"--demo", "--guida", guida, dir.filePath("azienda.db")});
    ASSERT_TRUE(makedb.waitForFinished(60000));
    ASSERT_EQ(makedb.exitCode(), 0) << makedb.readAllStandardError().toStdString();

    const ChmLetto letto = LeggiChmScritto(guida);
    ASSERT_TRUE(letto.aperto);
    const QMap<int, QByteArray> voci = VociSistema(letto.oggetti.value("/#SYSTEM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(voci.value(4).constData()), 0x0410u);
    EXPECT_EQ(voci.value(2), QByteArray("evasione.htm", 13));
    // The parameter form and the selection form both carry the one context id: its page.
    EXPECT_EQ(PaginaContesto(guida, kContestoEvasione), "/evasione.htm");
    const QStringList sommario = PagineMappaSito(letto.oggetti.value("/evaspre.hhc"));
    EXPECT_EQ(sommario, QStringList({"evasione.htm", "selezione.htm"}));
    // Every page is there, and every link between them leads to a page of the file.
    static const QRegularExpression collegamento(QStringLiteral(R"re(href="([^"]*)")re"));
    for (const QString& pagina : sommario) {
        const QByteArray testo = letto.oggetti.value('/' + pagina);
        ASSERT_FALSE(testo.isEmpty()) << pagina.toStdString();
        // Buttons are named as they read on the screen, without the access key's "&".
        EXPECT_FALSE(testo.contains("&amp;")) << pagina.toStdString();
        for (auto it = collegamento.globalMatch(QString::fromLatin1(testo)); it.hasNext();) {
            const QString verso = it.next().captured(1);
            EXPECT_TRUE(letto.oggetti.contains('/' + verso))
                << pagina.toStdString() << " -> " << verso.toStdString();
        }
    }
}

TEST(ScritturaGuida, ButtonCaptionsAsTheyReadOnTheScreen) {
    const struct {
        const char16_t* didascalia;
        const char16_t* visibile;
        const char* inGuida;
    } casi[] = {
        {u"&Ok", u"Ok", "&quot;Ok&quot;"},
        {u"&Prosegui >>>", u"Prosegui >>>", "&quot;Prosegui &gt;&gt;&gt;&quot;"},
        {u"Nascondi &Livelli", u"Nascondi Livelli", "&quot;Nascondi Livelli&quot;"},
        {u"Alfa && co", u"Alfa & co", "&quot;Alfa &amp; co&quot;"},
        {u"Esci", u"Esci", "&quot;Esci&quot;"},
        {u"Fine&", u"Fine", "&quot;Fine&quot;"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(DidascaliaVisibile(c.didascalia), QStringView(c.visibile));
        EXPECT_EQ(PulsanteInGuida(c.didascalia), QByteArray(c.inGuida));
    }
}

TEST(ScritturaGuida, MakedbRefusesAHelpFileItCannotWriteOrWithoutTheDemo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        QStringList argomenti;
        int uscita;
    };
    const Caso casi[] = {
        {{"--demo", "--guida", dir.filePath("manca/evaspre.chm"), dir.filePath("a.db")}, 1},
        {{"--guida", dir.filePath("evaspre.chm"), dir.filePath("b.db")}, 2},
    };
    for (const Caso& c : casi) {
        QProcess makedb;
        makedb.start(kMakeDb, c.argomenti);
        ASSERT_TRUE(makedb.waitForFinished(60000));
        EXPECT_EQ(makedb.exitCode(), c.uscita) << c.argomenti.join(' ').toStdString();
        EXPECT_FALSE(makedb.readAllStandardError().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("evaspre.chm")));
}
