/*
 * Lays out the two book sheets: which heading stands over each column and which cell each value of
 * a book line goes to. bookRowOf chooses the income or expense layout from the line and fills a
 * full-width row, while the two design functions describe the headings of those same columns. The
 * enums, the heading tables and the fixed indexes in putCommon all count the same positions, so
 * moving a column means changing them together. Both kinds of book share these layouts and differ
 * in the sheet names and in which cells are filled.
 */
#include "fiscal/books/BookSheets.h"

namespace {

// Columns are counted from 0 (A).
enum IncomeColumn {
    // The first nine columns, 0 to 8, must match those of ExpenseColumn, because putCommon fills
    // them by index for both sheets.
    inExercise,
    inPeriod,
    inActivityCode,
    inActivityType,
    inIaeHeading,
    inInvoiceType,
    inConcept,
    inComputable,
    inIssueDate,
    inOperationDate,
    inSeries,
    inNumber,
    inLastNumber,
    inNifType,
    inCountry,
    inNif,
    inName,
    inOperationKey,
    inQualification,
    inExempt,
    inTotal,
    inBase,
    inIvaRate,
    inIvaAmount,
    // The width of the sheet, given explicitly because the list stops at column 23. Columns 24 to
    // 29 and 32 to 35 have headings but no enumerator, and bookRowOf leaves them empty.
    inColumns = 36,
    inWithholdingRate = 30,
    inWithholdingAmount = 31,
};

enum ExpenseColumn {
    // Departs from the income layout at column 10: series and number share one cell, and the
    // reception columns follow, which moves the NIF from column 15 to 17 and the total from 20 to
    // 25.
    exExercise,
    exPeriod,
    exActivityCode,
    exActivityType,
    exIaeHeading,
    exInvoiceType,
    exConcept,
    exDeductible,
    exIssueDate,
    exOperationDate,
    exInvoiceId,
    exLastNumber,
    exReceptionDate,
    exReceptionNumber,
    exLastReceptionNumber,
    exNifType,
    exCountry,
    exNif,
    exName,
    exOperationKey,
    exInvestment,
    exReverseCharge,
    exDeductLater,
    exDeductionYear,
    exDeductionPeriod,
    exTotal,
    exBase,
    exIvaRate,
    exIvaAmount,
    exDeductibleIva,
    // As in the income sheet, the width is explicit: the named run ends at column 29, and the
    // withholding pair stands apart at 36 and 37.
    exColumns = 42,
    exWithholdingRate = 36,
    exWithholdingAmount = 37,
};

// A missing amount gives an empty cell, whereas an amount of zero is still written as 0.
BookCell amountCell(const std::optional<double>& amount) {
    if (!amount)
        return {};
    return *amount;
}

BookCell textCell(const std::string& text) {
    if (text.empty())
        return {};
    return text;
}

// Fills columns 0 to 8, which mean the same in both sheets. The activity code must not be empty,
// since substr(1) throws on an empty string.
void putCommon(BookRow& row, const BookLine& line, const BookHolder& holder) {
    row[0] = line.year;
    // The second quarter becomes "2T".
    row[1] = std::to_string(line.quarter) + "T";
    // The code is split over two columns: "B01" gives "B" here and "01" in the next one.
    row[2] = holder.activityCode.substr(0, 1);
    row[3] = holder.activityCode.substr(1);
    row[4] = textCell(holder.iaeHeading);
    row[5] = line.invoiceType;
    row[6] = textCell(line.conceptCode);
    row[7] = amountCell(line.computable);
    row[8] = line.issueDate;
}

} // namespace

// The first list holds the upper headings as first column, text and number of columns covered; the
// second holds the lower headings under those that cover several. {2, "Actividad", 3} spans
// columns 2 to 4, which are then named one by one. The spans must cover all 36 columns without gap
// or overlap. The design is built on the first call, and the reference stays valid until the
// program ends.
const BookSheetDesign& incomeSheetDesign() {
    static const BookSheetDesign design{
        inColumns,
        {{0, "Autoliquidación", 2},
         {2, "Actividad", 3},
         {5, "Tipo de Factura", 1},
         {6, "Concepto de\nIngreso", 1},
         {7, "Ingreso Computable", 1},
         {8, "Fecha\nExpedición", 1},
         {9, "Fecha\nOperación", 1},
         {10, "Identificación de la Factura", 3},
         {13, "NIF Destinatario", 3},
         {16, "Nombre\nDestinatario", 1},
         {17, "Clave de Operación", 1},
         {18, "Calificación de la Operación", 1},
         {19, "Operación\nExenta", 1},
         {20, "Total\nFactura", 1},
         {21, "Base\nImponible", 1},
         {22, "Tipo\nde IVA", 1},
         {23, "Cuota IVA\nRepercutida", 1},
         {24, "Tipo de\nRecargo Eq.", 1},
         {25, "Cuota Recargo Eq.", 1},
         {26, "Cobro (Operación Criterio de Caja de IVA y/o artículo 7.2.1º de Reglamento del IRPF)", 4},
         {30, "Tipo Retención\ndel IRPF", 1},
         {31, "Importe Retenido\ndel IRPF", 1},
         {32, "Registro Acuerdo Facturación", 1},
         {33, "Inmueble", 2},
         {35, "Refrencia Externa", 1}},
        {{0, "Ejercicio"},
         {1, "Periodo"},
         {2, "Código"},
         {3, "Tipo"},
         {4, "Grupo o Epígrafe del IAE"},
         {10, "Serie"},
         {11, "Número"},
         {12, "Número-Final"},
         {13, "Tipo"},
         {14, "Código País"},
         {15, "Identificación"},
         {26, "Fecha"},
         {27, "Importe"},
         {28, "Medio Utilizado"},
         {29, "Identificación Medio Utilizado"},
         {33, "Situación"},
         {34, "Referencia Catastral"}}};
    return design;
}

// Works like the income design, with spans that add up to 42 columns. The invoice identification
// covers two columns here instead of three, because series and number are joined.
const BookSheetDesign& expenseSheetDesign() {
    static const BookSheetDesign design{
        exColumns,
        {{0, "Autoliquidación", 2},
         {2, "Actividad", 3},
         {5, "Tipo de Factura", 1},
         {6, "Concepto de\nGasto", 1},
         {7, "Gasto Deducible", 1},
         {8, "Fecha\nExpedición", 1},
         {9, "Fecha\nOperación", 1},
         {10, "Identificación Factura del Expedidor", 2},
         {12, "Fecha\nRecepción", 1},
         {13, "Número\nRecepción", 1},
         {14, "Número\nRecepción Final", 1},
         {15, "NIF Expedidor", 3},
         {18, "Nombre\nExpedidor", 1},
         {19, "Clave de\nOperación", 1},
         {20, "Bien de Inversión", 1},
         {21, "Inversión del Sujeto Pasivo", 1},
         {22, "Deducible en Periodo Posterior", 1},
         {23, "Periodo Deducción", 2},
         {25, "Total\nFactura", 1},
         {26, "Base\nImponible", 1},
         {27, "Tipo\nde IVA", 1},
         {28, "Cuota IVA\nSoportado", 1},
         {29, "Cuota Deducible", 1},
         {30, "Tipo de\nRecargo Eq.", 1},
         {31, "Cuota\nRecargo Eq.", 1},
         {32, "Pago (Operación Criterio de Caja de IVA y/o artículo 7.2.1º de Reglamento del IRPF)", 4},
         {36, "Tipo Retención\ndel IRPF", 1},
         {37, "Importe Retenido\ndel IRPF", 1},
         {38, "Registro Acuerdo Facturación", 1},
         {39, "Inmueble", 2},
         {41, "Refrencia Externa", 1}},
        {{0, "Ejercicio"},
         {1, "Periodo"},
         {2, "Código"},
         {3, "Tipo"},
         {4, "Grupo o Epígrafe del IAE"},
         {10, "(Serie-Número)"},
         {11, "Número-Final"},
         {15, "Tipo"},
         {16, "Código País"},
         {17, "Identificación"},
         {23, "Ejercicio"},
         {24, "Periodo"},
         {32, "Fecha"},
         {33, "Importe"},
         {34, "Medio Utilizado"},
         {35, "Identificación Medio Utilizado"},
         {39, "Situación"},
         {40, "Referencia Catastral"}}};
    return design;
}

std::string incomeSheetName(BookType type) {
    return type == BookType::IncomeTaxOnly ? "INGRESOS" : "EXPEDIDAS_INGRESOS";
}

std::string expenseSheetName(BookType type) {
    return type == BookType::IncomeTaxOnly ? "GASTOS" : "RECIBIDAS_GASTOS";
}

// The row starts at full width with empty cells, so a column that is not assigned stays blank and
// later columns keep their place.
BookRow bookRowOf(const BookLine& line, const BookHolder& holder) {
    // Taken from the line rather than the holder: commonLine sets the key only in the unified
    // book. Income rows need no such test, since their unified-only values are empty in the other
    // book and give empty cells.
    const bool unified = !line.operationKey.empty();
    if (line.income) {
        BookRow row(inColumns);
        putCommon(row, line, holder);
        row[inSeries] = textCell(line.series);
        row[inNumber] = textCell(line.number);
        row[inNif] = textCell(line.nif);
        row[inName] = textCell(line.name);
        row[inOperationKey] = textCell(line.operationKey);
        row[inQualification] = textCell(line.qualification);
        // Empty on the I05 line of the unified book, whose compensation is already in the total of
        // the sale's first line.
        row[inTotal] = amountCell(line.invoiceTotal);
        row[inBase] = amountCell(line.base);
        row[inIvaRate] = amountCell(line.ivaRate);
        row[inIvaAmount] = amountCell(line.ivaAmount);
        row[inWithholdingRate] = amountCell(line.withholdingRate);
        row[inWithholdingAmount] = amountCell(line.withholdingAmount);
        return row;
    }
    BookRow row(exColumns);
    putCommon(row, line, holder);
    row[exInvoiceId] = textCell(line.number);
    // Written as text, not as a number; a G25 line repeats the number of the invoice it was split
    // from.
    row[exReceptionNumber] = std::to_string(line.receptionNumber);
    row[exNif] = textCell(line.nif);
    row[exName] = textCell(line.name);
    // The issue date also serves as reception date, as a movement has only one date.
    if (unified) {
        // The IVA-only columns; the income-tax-only book leaves them empty.
        row[exReceptionDate] = line.issueDate;
        row[exOperationKey] = line.operationKey;
        row[exInvestment] = std::string("N");
        row[exReverseCharge] = std::string("N");
    }
    // From here on the cells of a G25 line stay empty, because addExpenseLines gives it only a
    // computable amount, so the invoice total is not repeated.
    row[exTotal] = amountCell(line.invoiceTotal);
    row[exBase] = amountCell(line.base);
    row[exIvaRate] = amountCell(line.ivaRate);
    row[exIvaAmount] = amountCell(line.ivaAmount);
    // Shows 0 for a simplified invoice with IVA in the unified book, and nothing in the
    // income-tax-only book.
    row[exDeductibleIva] = amountCell(line.deductibleIva);
    row[exWithholdingRate] = amountCell(line.withholdingRate);
    row[exWithholdingAmount] = amountCell(line.withholdingAmount);
    return row;
}
