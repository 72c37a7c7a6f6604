/*
 * Checks that what the program shows through Qt's own dialogs is in Spanish. A recording
 * translator sits in front of the installed catalogues and collects the source texts they cannot
 * translate while a dialog is built and shown. The visible texts are then gathered from the
 * dialog's widgets, and one that is also in the collected set counts as English. Since texts are
 * looked up during construction, the recorder must be installed before the dialog is made, which
 * the fixture does. Messages that appear just after a user's choice are looked up directly
 * instead, and the last test reads the main window's shortcut texts.
 */
#include "app/UnidadZalvo.h"
#include "app/WindowRegistry.h"
#include "startup/ZalvoApplication.h"
#include "tests/widgets/QtPrinting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// Asked before every other catalogue, it notes each text that neither of the program's catalogues has
// and answers nothing, so the lookup goes on as usual.
class MissingTextRecorder : public QTranslator {
public:
    // Keeps a reference, so the translations must outlive the recorder. They belong to the
    // application object, which does.
    explicit MissingTextRecorder(const SpanishTranslations& translations) : translations_(translations) {}
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        // Asks the program's catalogues directly rather than through QCoreApplication, which would
        // call this translator again. The ampersand is removed so that the entry matches the texts
        // from visibleTexts, which are stripped the same way: "&Print" is stored as "Print".
        if (source && *source && translations_.translate(context, source, disambiguation, n).isEmpty())
            missing.insert(QString::fromUtf8(source).remove(QLatin1Char('&')));
        // A null string tells Qt to try the next translator, so recording does not change what the
        // dialog shows.
        return {};
    }
    // No catalogue is loaded into this object, so the base class would report it as empty, and
    // installTranslator treats an empty translator as a failed installation.
    bool isEmpty() const override { return false; }
    // Mutable because translate is const in QTranslator, yet has to record.
    mutable std::set<QString> missing;

private:
    const SpanishTranslations& translations_;
};

// The cast is not checked at run time: the test program must have created a ZalvoApplication, not
// a plain QApplication, before this is called.
ZalvoApplication& application() {
    return *static_cast<ZalvoApplication*>(QCoreApplication::instance());
}

// Every text a user can see in a window: captions, labels, buttons, group titles, tabs, list items,
// column headings, hints.
QStringList visibleTexts(QWidget& window) {
    QStringList texts{window.windowTitle()};
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // Visibility is judged relative to the window, so widgets on a tab page that is not
        // current are left out. That is why expectSpanish turns through the tabs and gathers
        // again.
        if (!child->isVisibleTo(&window))
            continue;
        // The hint is taken from any visible widget, while the text depends on the first class in
        // the chain that matches. List items and column headings are read from their models or
        // item lists, as they are not widgets of their own.
        texts << child->toolTip();
        if (auto* label = qobject_cast<QLabel*>(child))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(child))
            texts << group->title();
        else if (auto* combo = qobject_cast<QComboBox*>(child))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto* tabs = qobject_cast<QTabWidget*>(child))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto* header = qobject_cast<QHeaderView*>(child); header && header->model())
            for (int i = 0; i < header->model()->columnCount(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
    }
    // Mnemonic marks are removed here and in the recorder alike; otherwise "&Copies" on a button
    // would not match "Copies" in the set.
    for (QString& text : texts)
        text.remove(QLatin1Char('&'));
    texts.removeAll(QString());
    return texts;
}

class QtDialogsInSpanish : public ::testing::Test {
protected:
    // Qt asks the translator installed last before the earlier ones, which puts the recorder in
    // front of the catalogues. TearDown takes it out again while the object still exists.
    void SetUp() override { QCoreApplication::installTranslator(&recorder); }
    void TearDown() override { QCoreApplication::removeTranslator(&recorder); }

    // Shows the window, each of its tabs in turn, and checks that no text shown is one that no catalogue
    // translates.
    void expectSpanish(QWidget& window, const char* what) {
        window.show();
        QCoreApplication::processEvents();
        QStringList shown = visibleTexts(window);
        // Texts from each page are added to those gathered before the first switch. Events are
        // processed after a switch so that a page which fills itself on being shown has its texts
        // ready.
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                shown << visibleTexts(window);
            }
        // A text fails just when a lookup for it went unanswered. Data that is not looked up, such
        // as the file name informe.pdf, passes although no catalogue has it.
        for (const QString& text : shown)
            EXPECT_EQ(recorder.missing.count(text), 0u) << what << " shows English: " << text.toStdString();
        window.hide();
    }

    MissingTextRecorder recorder{application().translations()};
};

} // namespace

TEST_F(QtDialogsInSpanish, PrintAndPrinterSetupWithTheirOptionsAndProperties) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    // A page range of 1 to 3 is offered so that the range controls take part in the check.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, 3);
    // The button is found by its translated caption, so this relies on the Spanish catalogue being
    // active when the dialog is built. Its pane starts folded, and hidden widgets would be skipped
    // by visibleTexts.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->text().startsWith(QStringLiteral("&Opciones")))
            button->click(); // the options pane: copies, range, double-sided printing
    expectSpanish(dialog, "the print dialog");

    // "Propiedades" opens the printer properties (page, job options, advanced), built by the same code.
    auto* properties = dialog.findChild<QAbstractButton*>(QStringLiteral("properties"));
    ASSERT_NE(properties, nullptr);
    // Records that the properties window was found. It is compared with null and not dereferenced
    // after the click, when the window may be gone.
    QDialog* shown = nullptr;
    // Runs inside the properties window's own event loop, as soon as it is shown.
    QMetaObject::invokeMethod(
        &dialog,
        [&] {
            // Queued before the click because click does not return while the modal window runs
            // its loop. The check against the print dialog makes sure a second window is meant,
            // and reject ends the inner loop so that the click can return.
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                modal && modal != &dialog) {
                shown = modal;
                expectSpanish(*modal, "the printer properties");
                modal->reject();
            }
        },
        Qt::QueuedConnection);
    properties->click();
    EXPECT_NE(shown, nullptr);
}

TEST_F(QtDialogsInSpanish, PageSetup) {
    QPrinter printer(QPrinter::HighResolution);
    QPageSetupDialog dialog(&printer);
    expectSpanish(dialog, "the page setup");
}

// Uses one subfolder and one PDF file, so that both a folder and a file contribute their kind to
// the listing. The dialog runs once for saving and once for opening, since the two modes carry
// different captions.
TEST_F(QtDialogsInSpanish, FileDialogsWithFoldersAndFiles) {
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Informes"));
    QFile pdf(folder.filePath(QStringLiteral("informe.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    for (const auto mode : {QFileDialog::AcceptSave, QFileDialog::AcceptOpen}) {
        QFileDialog dialog(nullptr, QStringLiteral("Guardar como PDF"), folder.path(),
                           QStringLiteral("PDF (*.pdf)"));
        // A native dialog has no Qt widgets to search; Qt's own has a file system model and child
        // widgets that can be read. The detail view below adds the column headings to what is
        // visible.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        // The folder is read in the background; the test waits for its two entries.
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(model->index(folder.path())), 2, 5000);
        QStringList types;
        // Column 2 of QFileSystemModel is the kind of the entry. The two kinds are collected first
        // because their rows may come in either order, and the checks below look for them by
        // content.
        for (int row = 0; row < 2; ++row)
            types << model->index(row, 2, model->index(folder.path())).data().toString();
        for (const QString& type : types)
            EXPECT_EQ(recorder.missing.count(type), 0u) << "kind of file in English: " << type.toStdString();
        EXPECT_TRUE(types.contains(QStringLiteral("Carpeta"))) << types.join(u',').toStdString();
        // The kind of a file comes from the system's file types, in the language of Qt's locale.
        EXPECT_FALSE(types.contains(QStringLiteral("PDF document"))) << types.join(u',').toStdString();
        expectSpanish(dialog, mode == QFileDialog::AcceptSave ? "the save dialog" : "the open dialog");
    }
}

// The text "x" is not looked up in a catalogue and so passes; what is tested are the captions of
// the OK, Yes and No buttons.
TEST_F(QtDialogsInSpanish, MessageBoxesOfTheProgram) {
    QMessageBox error(QMessageBox::Critical, ZalvoApplication::title(), QStringLiteral("x"), QMessageBox::Ok);
    expectSpanish(error, "the error box");
    QMessageBox question(QMessageBox::Question, ZalvoApplication::title(), QStringLiteral("x"),
                         QMessageBox::Yes | QMessageBox::No);
    expectSpanish(question, "the question box");
}

// The messages these dialogs show when a choice cannot be taken, which only a user's choice brings up.
TEST(QtDialogMessagesInSpanish, EveryMessageOfThePrintAndFileDialogsIsTranslated) {
    const struct {
        const char* context;
        const char* source;
    } messages[] = {
        {"QPrintDialog", "Invalid Pages Definition"},
        {"QPrintDialog",
         "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, "
         "'-' to define ranges and make sure ranges do not intersect with each other."},
        {"QPrintDialog", "Duplex Settings Conflicts"},
        {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?"},
        {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name."},
        {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name."},
        {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?"},
        {"QPrintDialog", "The 'From' value cannot be greater than the 'To' value."},
        {"QPrintPropertiesDialog", "Page Setup Conflicts"},
        {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?"},
        {"QPrintPropertiesDialog", "Advanced Option Conflicts"},
        {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?"},
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
        {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given."},
        {"QFileDialog", "Are you sure you want to delete '%1'?"},
        {"QFileSystemModel", "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer "
                             "characters or no punctuation marks."},
    };
    // QCoreApplication::translate returns the source text when no translator answers, so an
    // unchanged text means a missing entry. The context is part of the key: a translation of the
    // same sentence under QFileDialog would not help QPrintDialog. Placeholders such as %1 stay as
    // they are, since no arguments are filled in.
    for (const auto& message : messages) {
        const QString shown = QCoreApplication::translate(message.context, message.source);
        EXPECT_NE(shown, QString::fromUtf8(message.source)) << message.context << ": " << message.source;
    }
}

// The menus show their shortcuts as "Ctrl+G", the tool buttons' hints carry none.
TEST(MenuShortcutTexts, ReadCtrlAndHintsCarryNoShortcut) {
    // The registry stays empty and its callback does nothing, because the menus and their
    // shortcuts come with the main window itself.
    WindowRegistry registry([](QWidget&) {});
    TFZalvo window(registry);
    int shortcuts = 0;
    for (QAction* item : window.findChildren<QAction*>()) {
        if (item->shortcut().isEmpty())
            continue;
        ++shortcuts;
        // What a menu writes beside the item's text.
        const QString shown = item->shortcut().toString(QKeySequence::NativeText);
        // Native text passes through the translators, unlike the portable form, so a catalogue
        // could change the name of the key. "Ctrl+" and one letter make 6 characters; "Control+G"
        // would fail both checks.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Ctrl+"))) << shown.toStdString();
        EXPECT_EQ(shown.size(), 6) << shown.toStdString();
    }
    // The seven are Ctrl with G, M, A, S, I, V and O. The count also keeps the loop from passing
    // when no action has a shortcut.
    EXPECT_EQ(shortcuts, 7);
    EXPECT_EQ(
        window.findChild<QAction*>(QStringLiteral("Gastos2"))->shortcut().toString(QKeySequence::NativeText),
        QStringLiteral("Ctrl+G"));
    for (QToolButton* button : window.findChildren<QToolButton*>())
        EXPECT_FALSE(button->toolTip().contains(QStringLiteral("Ctrl")) ||
                     button->toolTip().contains(QStringLiteral("Control")))
            << button->toolTip().toStdString();
}
