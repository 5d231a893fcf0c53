// The resolution form (수입결의서 / 지출결의서): the template's named objects filled from
// the document's header and lines, the organisation's approval line and fiscal year. No
// widgets; the preview and the messages are the caller's.
#pragma once

#include "data/LoginContext.h"
#include "data/TFDM.h"
#include "report/ReportLayout.h"

// The template file, beside the program or in the installed data directory.
inline const char* const kResolutionTemplateFile = "resolution.xml";

// The text objects the program fills; a template must hold every one of them.
QStringList ResolutionObjectNames();

// "금12,345원(금일만이천삼백사십오)"; 0 gives "금0원(금)". A negative total keeps its sign
// in both parts ("금-500원(금마이너스오백)").
QString ResolutionTotalText(qint64 total);
// The first three entries of a comma-separated approval line, trimmed; missing ones empty.
QStringList ApprovalLineBoxes(const QString& apprLine);

struct ResolutionStatements
{
    // The header's print flag, scoped to the signed-in organisation and business.
    static SqlStatement markPrinted(const LoginContext& login, const QString& clss,
                                    const QString& accNo);
};

struct ResolutionBuild
{
    enum class Outcome
    {
        Ready,
        BadTemplate, // unreadable, malformed or lacking an object: message names the file
        NoLines,     // the document has no lines (any more)
        ReadFailed   // the database did not answer: the data module has reported it
    };
    Outcome outcome = Outcome::ReadFailed;
    QString message;
    ReportDocument doc;

    bool ready() const { return outcome == Outcome::Ready; }
};

// Loads the template at templatePath and fills it for document accNo of class clss.
ResolutionBuild BuildResolutionReport(TFDM& dm, const QString& clss, const QString& accNo,
                                      const QString& templatePath);
