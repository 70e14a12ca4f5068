/*
 * Provides the lookup list dialog: a search box, a result table, an optional image and Ok,
 * Annulla, Aggiorna and Menu buttons. Mostra sets up the headings and the reader, fills the table
 * through Aggiorna, runs the dialog modally and returns the chosen row, or an empty list on
 * cancel. Every refresh asks the reader for rows matching the search text, and Riempi copies them
 * into the table and into m_righe, which Scegli and MostraImmagine index by the current row.
 * Errors raised inside Qt handlers go to MostraErroreAiuto, whose reporter InstallaErroreAiuto can
 * replace.
 */
#include "suite/ui/frmAiuto.h"

#include "suite/values/ErroreCorrente.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A function-local static, so the reporter slot exists on first use whatever the order of static
// initialisation.
std::function<void()>& ErroreInstallato() {
    static std::function<void()> mostra;
    return mostra;
}

}  // namespace

// Calls the installed reporter when there is one, otherwise logs the current error's number and
// text as a warning. Exceptions raised while reporting are swallowed because this runs inside Qt
// handlers.
void MostraErroreAiuto() {
    try {
        if (const auto& mostra = ErroreInstallato()) {
            mostra();
            return;
        }
        const ErroreCorrente e = ErroreCorrente::Leggi();
        qWarning("lookup list: error %d: %s", e.numero, qUtf8Printable(e.descrizione));
    } catch (...) {
        // Nothing more can be told.
    }
}

// Installs a new reporter and returns the previous one so the caller can restore it; an empty
// function brings back the default logging.
std::function<void()> InstallaErroreAiuto(std::function<void()> mostra) {
    std::swap(ErroreInstallato(), mostra);
    return mostra;
}

frmAiuto::frmAiuto()
    : txtCerca(new QLineEdit(this)),
      tabElenco(new QTableWidget(this)),
      imgArticolo(new QLabel(this)),
      comOk(new QPushButton(QStringLiteral("&Ok"), this)),
      comAnnulla(new QPushButton(QStringLiteral("&Annulla"), this)),
      comAggiorna(new QPushButton(QStringLiteral("A&ggiorna"), this)),
      comMenu(new QPushButton(QStringLiteral("&Menu"), this)) {
    setObjectName(QStringLiteral("frmAiuto"));
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    tabElenco->setObjectName(QStringLiteral("tabElenco"));
    imgArticolo->setObjectName(QStringLiteral("imgArticolo"));
    comOk->setObjectName(QStringLiteral("comOk"));
    comAnnulla->setObjectName(QStringLiteral("comAnnulla"));
    comAggiorna->setObjectName(QStringLiteral("comAggiorna"));
    comMenu->setObjectName(QStringLiteral("comMenu"));

    // Rows are read-only and picked one at a time, because Scegli reads only currentRow.
    tabElenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabElenco->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabElenco->setSelectionMode(QAbstractItemView::SingleSelection);
    tabElenco->verticalHeader()->hide();
    tabElenco->horizontalHeader()->setStretchLastSection(true);
    imgArticolo->setAlignment(Qt::AlignCenter);
    imgArticolo->hide();

    auto* cerca = new QHBoxLayout;
    auto* etichetta = new QLabel(QStringLiteral("&Cerca:"), this);
    etichetta->setBuddy(txtCerca);
    cerca->addWidget(etichetta);
    cerca->addWidget(txtCerca);

    auto* centro = new QGridLayout;
    centro->addWidget(tabElenco, 1, 1);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(comMenu);
    pulsanti->addWidget(comAggiorna);
    pulsanti->addStretch();
    pulsanti->addWidget(comOk);
    pulsanti->addWidget(comAnnulla);

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(cerca);
    tutto->addLayout(centro, 1);
    tutto->addLayout(pulsanti);
    resize(640, 420);

    // textEdited fires only on user edits, not on Mostra's setText, so opening a list reads once,
    // through Aggiorna.
    connect(txtCerca, &QLineEdit::textEdited, this, [this] { AggiornaDaEvento(); });
    connect(tabElenco, &QTableWidget::cellDoubleClicked, this, [this] { Scegli(); });
    connect(tabElenco, &QTableWidget::currentCellChanged, this, [this] { MostraImmagine(); });
    connect(comOk, &QPushButton::clicked, this, [this] { Scegli(); });
    connect(comAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(comAggiorna, &QPushButton::clicked, this, [this] { AggiornaDaEvento(); });
    connect(comMenu, &QPushButton::clicked, this, [this] {
        try {
            if (richiestaMenu) {
                richiestaMenu();
            }
        } catch (...) {
            MostraErroreAiuto();
        }
    });
    // The filters let Enter pick a row from either the search box or the table.
    txtCerca->installEventFilter(this);
    tabElenco->installEventFilter(this);
}

QStringList frmAiuto::Mostra(QWidget* attiva, const QString& titolo,
                             const QStringList& intestazioni, const QString& testo, Lettore leggi,
                             const ImmagineAiuto& immagine) {
    m_attiva = attiva;
    m_leggi = std::move(leggi);
    // Cleared so that a cancelled list returns empty rather than the previous choice.
    m_scelta.clear();
    m_immagine = immagine;
    setWindowTitle(titolo);
    tabElenco->clear();
    tabElenco->setColumnCount(static_cast<int>(intestazioni.size()));
    tabElenco->setHorizontalHeaderLabels(intestazioni);
    txtCerca->setText(testo);
    // Placed before the first read, so the MostraImmagine call in Riempi finds the image already
    // laid out.
    DisponiImmagine();
    // A failed first read reaches the caller before exec, so the dialog never opens.
    try {
        Aggiorna();
    } catch (...) {
        // The list never opened: it belongs to no window.
        m_attiva = nullptr;
        m_leggi = {};
        throw;
    }
    // With results, focus goes to the table so Enter picks the first row at once; otherwise to the
    // search box.
    if (tabElenco->rowCount() > 0) {
        tabElenco->setFocus();
    } else {
        txtCerca->setFocus();
    }
    // Blocks until Scegli accepts or the dialog is rejected by Annulla, Escape or HideFrm.
    exec();
    m_attiva = nullptr;
    m_leggi = {};
    return m_scelta;
}

void frmAiuto::Aggiorna() {
    if (m_leggi) {
        Riempi(m_leggi(txtCerca->text()));
    }
}

void frmAiuto::AggiornaDaEvento() {
    // No exception may leave a Qt handler (a lost connection would end the program).
    try {
        Aggiorna();
    } catch (...) {
        MostraErroreAiuto();
    }
}

// Enter chooses in both filtered widgets and is consumed even when there is no row to pick. Down
// in the search box moves focus into a non-empty table.
bool frmAiuto::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        const bool invio = tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
        if (invio) {
            Scegli();
            return true;
        }
        if (oggetto == txtCerca && tasto->key() == Qt::Key_Down && tabElenco->rowCount() > 0) {
            tabElenco->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// m_righe keeps whole rows, while the table shows only as many cells as it has headings.
void frmAiuto::Riempi(const std::vector<QStringList>& righe) {
    m_righe = righe;
    tabElenco->setRowCount(static_cast<int>(righe.size()));
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        for (int c = 0; c < tabElenco->columnCount(); ++c) {
            tabElenco->setItem(r, c, new QTableWidgetItem(righe[r].value(c)));
        }
    }
    tabElenco->resizeColumnsToContents();
    if (!righe.empty()) {
        // Making row 0 current lets Enter and Ok work without a click; with no rows Scegli finds
        // no valid row and does nothing.
        tabElenco->setCurrentCell(0, 0);
    }
    MostraImmagine();
}

void frmAiuto::Scegli() {
    const int r = tabElenco->currentRow();
    if (r < 0 || r >= static_cast<int>(m_righe.size())) {
        return;
    }
    m_scelta = m_righe[r];
    accept();
}

void frmAiuto::DisponiImmagine() {
    // Item 1 of the top layout is the central grid, added between the search row and the buttons.
    auto* centro = static_cast<QGridLayout*>(layout()->itemAt(1)->layout());
    // Removed first so that each list places the image afresh; the table stays at cell (1,1).
    centro->removeWidget(imgArticolo);
    if (m_immagine.colonna < 0) {
        imgArticolo->hide();
        return;
    }
    const QString dove = m_immagine.dove.toUpper();
    // The reserved size is at least one pixel. A and B use grid rows 0 and 2 at a fixed height; S
    // uses column 0, and anything else column 2, at a fixed width.
    const int spazio = std::max(m_immagine.spazioPixel, 1);
    // The limits are reset so that a fixed height from an earlier list does not remain when this
    // list fixes the width.
    imgArticolo->setMinimumSize(0, 0);
    imgArticolo->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (dove == u"A" || dove == u"B") {
        imgArticolo->setFixedHeight(spazio);
        centro->addWidget(imgArticolo, dove == u"A" ? 0 : 2, 1);
    } else {
        imgArticolo->setFixedWidth(spazio);
        centro->addWidget(imgArticolo, 1, dove == u"S" ? 0 : 2);
    }
    imgArticolo->show();
}

void frmAiuto::MostraImmagine() {
    if (m_immagine.colonna < 0) {
        return;
    }
    imgArticolo->clear();
    const int r = tabElenco->currentRow();
    if (r < 0 || r >= static_cast<int>(m_righe.size())) {
        return;
    }
    // The cell holds a file name relative to DirImgArt. A blank cell or an unreadable file leaves
    // the image cleared.
    const QString file = m_righe[r].value(m_immagine.colonna).trimmed();
    if (file.isEmpty()) {
        return;
    }
    const QPixmap p(QDir(m_immagine.cartella).filePath(file));
    if (p.isNull()) {
        return;
    }
    // Unless ImgDimReali is set, the picture is scaled to the label's size and keeps its
    // proportions.
    imgArticolo->setPixmap(m_immagine.dimReali ? p
                                               : p.scaled(imgArticolo->size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
}
