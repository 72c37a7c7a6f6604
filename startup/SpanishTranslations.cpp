#include "startup/SpanishTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>
#include <iterator>

namespace {

struct Entry {
    const char* context;
    const char* source;
    const char* spanish;
};

// Texts of the print, printer setup, page setup, file and message dialogs that Qt's Spanish catalogue
// leaves in English, and the few it gets wrong. The disambiguation of a text is not compared.
constexpr Entry entries[] = {
    // The menus write the key as the program's users know it; Qt's catalogue spells it "Control".
    {"QShortcut", "Ctrl", "Ctrl"},

    {"QPrintSettingsOutput", "Pages", "Páginas"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
     "hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indique páginas o intervalos separados por comas. Un intervalo son dos números separados por un guion. "
     "Por ejemplo, 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Impresión a doble cara"},
    {"QPrintSettingsOutput", "Off", "Desactivada"},
    {"QPrintSettingsOutput", "Long side binding", "Encuadernación por el lado largo"},
    {"QPrintSettingsOutput", "Short side binding", "Encuadernación por el lado corto"},

    {"QPrintPropertiesWidget", "Advanced", "Avanzadas"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Hay opciones incompatibles entre sí. Corríjalas."},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "Configuración de página incompatible"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Opciones avanzadas incompatibles"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "Hay opciones de la configuración de página incompatibles entre sí. ¿Desea corregirlas?"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "Hay opciones avanzadas incompatibles entre sí. ¿Desea corregirlas?"},

    {"QPrintDialog", "Invalid Pages Definition", "Páginas mal indicadas"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define "
     "ranges "
     "and make sure ranges do not intersect with each other.",
     "«%1» no está bien escrito. Separe las páginas y los intervalos con «,», indique cada intervalo con «-» "
     "y compruebe que los intervalos no se solapan."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Impresión a doble cara incompatible"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Hay opciones de impresión a doble cara incompatibles entre sí. ¿Desea corregirlas?"},
    {"QPrintDialog", "Print Current Page", "Imprimir la página actual"},

    // The file dialog's type column and one of its messages; Qt's catalogue drops the "I" of one hint.
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "File", "Archivo"},
    {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
    {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no "
     "punctuation "
     "marks.",
     "<b>No se puede usar el nombre «%1».</b><p>Pruebe con otro nombre, más corto o sin signos de "
     "puntuación."},
    {"QFileDialog", "Go to the parent directory", "Ir a la carpeta superior"},
};

class ProgramTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (!context || !source)
            return {};
        for (const Entry& entry : entries)
            if (std::strcmp(entry.context, context) == 0 && std::strcmp(entry.source, source) == 0)
                return QString::fromUtf8(entry.spanish);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

SpanishTranslations::SpanishTranslations(QCoreApplication& application)
    : application_(application), own_(std::make_unique<ProgramTranslator>()) {
    if (qt_.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application_.installTranslator(&qt_);
    // Installed last, so asked first.
    application_.installTranslator(own_.get());
    // Texts Qt takes from its locale rather than from a catalogue (the kinds of file in the file dialog,
    // the names of days and months) follow the language of the program's windows too.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::system().territory()));
}

SpanishTranslations::~SpanishTranslations() {
    application_.removeTranslator(own_.get());
    application_.removeTranslator(&qt_);
}

QString SpanishTranslations::translate(const char* context, const char* source, const char* disambiguation,
                                       int n) const {
    QString result = own_->translate(context, source, disambiguation, n);
    if (result.isEmpty())
        result = qt_.translate(context, source, disambiguation, n);
    return result;
}
