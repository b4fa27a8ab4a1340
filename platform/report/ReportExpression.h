#pragma once
// The small expression language of template items:
//   "text" literals ("" inside for a quote), numbers, {Column} fields, & to join texts,
//   variables PageNumber, TotalPages, RecordNumber, ProgramFolder,
//   functions number(x, "0.00"), date(x, "dd-MM-yyyy"), sum(x), count(),
//   join(", ", x, y, ...) (the parts that hold text, with the separator between them),
//   labelled("Phone: ", x) (the label and x when x holds text, nothing otherwise),
//   and the barcode library's EAN8(x), EAN13(x), code128(x), pdf417(x).

#include "platform/report/KestrelFunctions.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <vector>

namespace pl {

struct ReportData;

// Where an expression is evaluated: the current row, the rows sums and counts run over, the page.
struct ReportEvalContext
{
    const ReportData *data = nullptr;
    const std::vector<int> *fieldColumns = nullptr; // template field id -> data column
    int row = -1;                                   // data row, -1 for none
    const int *scopeRows = nullptr;                 // data rows that sum() and count() cover
    int scopeSize = 0;
    int recordNumber = 0; // 1-based position of the row in the report
    int pageNumber = 0;   // 1-based
    int totalPages = 0;
    QString programFolder;
    const KestrelFunctions *library = nullptr;
};

class ReportExpressionError : public std::runtime_error
{
public:
    ReportExpressionError(int column, const QString &message)
        : std::runtime_error(message.toStdString()), column(column), message(message)
    {
    }
    int column; // 1-based position in the expression text
    QString message;
};

class ReportExpression
{
public:
    // Limits that keep parsing and evaluation within a small stack: brackets and calls nested deeper,
    // or more parts in one expression, are refused.
    static constexpr int MaxNesting = 100;
    static constexpr int MaxParts = 10000;

    ReportExpression() = default;

    // Parses the text; field names are interned into fieldNames (the id of a field is its index there).
    // Throws ReportExpressionError.
    static ReportExpression parse(const QString &text, QStringList &fieldNames);

    QVariant evaluate(const ReportEvalContext &context) const;
    QString evaluateText(const ReportEvalContext &context) const;

    // The barcode function this expression is a whole call of, if it is one.
    std::optional<KestrelFunction> topLevelLibraryCall() const;
    bool callsLibrary() const;
    bool isEmpty() const { return m_nodes.empty(); }

    enum class Function { Number, Date, Sum, Count, Join, Labelled, EAN8, EAN13, Code128, PDF417 };
    enum class Variable { PageNumber, TotalPages, RecordNumber, ProgramFolder };

private:
    struct Node
    {
        enum class Kind { Literal, Field, Variable, Call, Join } kind = Kind::Literal;
        QVariant literal;
        int field = -1;
        Variable variable = Variable::PageNumber;
        Function function = Function::Number;
        std::vector<int> children; // indexes into m_nodes; a join has one per joined part
    };

    class Parser;

    QVariant evaluateNode(int index, const ReportEvalContext &context) const;
    QVariant evaluateCall(const Node &node, const ReportEvalContext &context) const;

    std::vector<Node> m_nodes; // the root is the last node
};

} // namespace pl
