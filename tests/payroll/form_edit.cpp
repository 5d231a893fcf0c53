// payroll_form_edit IN OUT NUMBER=AMOUNT...: the allowance form IN with the 입력 cells of the
// given 번호 changed, written to OUT, as a user would change it in a spreadsheet program.
// For trying the import by hand (the demo); the tests build their sheets themselves.
#include "export/GridWorkbook.h"
#include "export/WorkbookReader.h"
#include "payroll/AllowanceSheet.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: payroll_form_edit IN OUT NUMBER=AMOUNT...\n";
        return 2;
    }
    QHash<QString, QString> changes;
    for (const QString& a : args.mid(2))
        changes.insert(a.section(u'=', 0, 0), a.section(u'=', 1));

    WorkbookReader in;
    if (!in.open(args.at(0))) {
        err << in.errorString() << '\n';
        return 1;
    }
    const int colNumber = FindExcelHeaderCol(in, AllowanceForm::numberTitle());
    const int colInput = FindExcelHeaderCol(in, AllowanceForm::inputTitle());
    if (colNumber == 0 || colInput == 0) {
        err << "no 번호 or 입력 column\n";
        return 1;
    }
    const WorkbookSheet& sheet = in.firstSheet();
    QList<PlainLine> lines;
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        PlainLine line;
        for (int c = 1; c <= sheet.columnCount(); ++c) {
            const WorkbookCell cell = sheet.cell(r, c);
            line << PlainCell{cell.text, cell.type == WorkbookCell::Type::Number, r == 1};
        }
        const QString number = sheet.text(r, colNumber);
        if (r > 1 && changes.contains(number))
            line[colInput - 1] = PlainCell{changes.take(number), true};
        lines << line;
    }
    if (!changes.isEmpty()) {
        err << "not in the form: " << changes.keys().join(u' ') << '\n';
        return 1;
    }
    QString error;
    if (!WritePlainWorkbook(args.at(1), lines, 0, &error, sheet.name())) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
