/*
 * Parses the template expression language into a flat vector of nodes and evaluates it against a
 * row context. The Parser appends each node it builds and returns the node's index, so children
 * always precede their parent and the root ends up last. evaluate starts from that last node and
 * recurses through child indexes. Field names are interned into the caller's list, and a field
 * node keeps only its index there; the context's fieldColumns maps that index to a data column.
 * Function and variable names are matched ignoring letter case against the two tables below.
 */
#include "platform/report/ReportExpression.h"

#include "platform/data/PresentParts.h"
#include "platform/data/ValueText.h"
#include "platform/report/ReportData.h"

namespace pl {

namespace {

struct FunctionInfo
{
    const char *name;
    ReportExpression::Function function;
    int arity; // VariadicArity: a separator and at least one part
};

constexpr int VariadicArity = -1;

// Arity is checked only after a call's arguments have been parsed.
constexpr FunctionInfo Functions[] = {
    {"number", ReportExpression::Function::Number, 2},
    {"date", ReportExpression::Function::Date, 2},
    {"sum", ReportExpression::Function::Sum, 1},
    {"count", ReportExpression::Function::Count, 0},
    {"EAN8", ReportExpression::Function::EAN8, 1},
    {"EAN13", ReportExpression::Function::EAN13, 1},
    {"code128", ReportExpression::Function::Code128, 1},
    {"pdf417", ReportExpression::Function::PDF417, 1},
    {"join", ReportExpression::Function::Join, VariadicArity},
    {"labelled", ReportExpression::Function::Labelled, 2},
};

struct VariableInfo
{
    const char *name;
    ReportExpression::Variable variable;
};

constexpr VariableInfo Variables[] = {
    {"PageNumber", ReportExpression::Variable::PageNumber},
    {"TotalPages", ReportExpression::Variable::TotalPages},
    {"RecordNumber", ReportExpression::Variable::RecordNumber},
    {"ProgramFolder", ReportExpression::Variable::ProgramFolder},
};

// The four barcode functions map to the library's ids; any other function gives nullopt, which is
// how callsLibrary and topLevelLibraryCall recognise library calls.
std::optional<KestrelFunction> libraryFunction(ReportExpression::Function function)
{
    switch (function) {
    case ReportExpression::Function::EAN8:
        return KestrelFunction::EAN8;
    case ReportExpression::Function::EAN13:
        return KestrelFunction::EAN13;
    case ReportExpression::Function::Code128:
        return KestrelFunction::Code128;
    case ReportExpression::Function::PDF417:
        return KestrelFunction::PDF417;
    default:
        return std::nullopt;
    }
}

} // namespace

// Recursive descent over: expr := term ('&' term)* ; term := literal | field | name [ '(' args ')' ] | '(' expr ')'
// Only brackets and calls recurse, and their depth is limited; a run of '&' is one join node.
class ReportExpression::Parser
{
public:
    // Holds references to the caller's text, name list and node vector, so it lives only for one
    // parse call.
    Parser(const QString &text, QStringList &fieldNames, std::vector<Node> &nodes)
        : m_text(text), m_fieldNames(fieldNames), m_nodes(nodes)
    {
    }

    // The whole text must be one expression with only blanks after it, so "1 2" fails at the 2
    // with an unexpected character.
    void parseAll()
    {
        skipBlanks();
        if (atEnd())
            fail(QStringLiteral("empty expression"));
        parseJoin();
        skipBlanks();
        if (!atEnd())
            fail(QStringLiteral("unexpected '%1'").arg(m_text.at(m_pos)));
    }

private:
    // Counts one level of brackets or call arguments for as long as it lives.
    class Nested
    {
    public:
        // The count rises on entry, so the bracket or call one level past MaxNesting fails before
        // its contents are parsed.
        explicit Nested(Parser &parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > MaxNesting)
                m_parser.fail(QStringLiteral("brackets and calls nest deeper than %1 levels").arg(MaxNesting));
        }
        ~Nested() { --m_parser.m_depth; }
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;

    private:
        Parser &m_parser;
    };

    // A single term is returned as it is. Two or more terms separated by '&' become one Join node
    // with the terms as children in order, so "a" & {B} & 1 gives a Join of three, added after its
    // children.
    int parseJoin()
    {
        const int first = parseTerm();
        skipBlanks();
        if (atEnd() || peek() != QLatin1Char('&'))
            return first;
        Node join;
        join.kind = Node::Kind::Join;
        join.children.push_back(first);
        while (!atEnd() && peek() == QLatin1Char('&')) {
            ++m_pos;
            join.children.push_back(parseTerm());
            skipBlanks();
        }
        return add(std::move(join));
    }

    int parseTerm()
    {
        skipBlanks();
        if (atEnd())
            fail(QStringLiteral("value expected at the end"));
        const QChar c = peek();
        if (c == QLatin1Char('"'))
            return parseString();
        // A leading dot starts a number too, so .5 is read as 0.5.
        if (c.isDigit() || c == QLatin1Char('.'))
            return parseNumber();
        if (c == QLatin1Char('{'))
            return parseField();
        // Brackets add no node of their own; the inner expression's index is returned directly.
        if (c == QLatin1Char('(')) {
            const Nested nested(*this);
            ++m_pos;
            const int inner = parseJoin();
            expect(QLatin1Char(')'));
            return inner;
        }
        if (c.isLetter() || c == QLatin1Char('_'))
            return parseName();
        // fail never returns, so no value is needed after it.
        fail(QStringLiteral("unexpected '%1'").arg(c));
    }

    // A doubled quote inside stands for one quote: "a""b" gives a"b. A missing closing quote is
    // reported at the opening quote.
    int parseString()
    {
        const int start = m_pos++;
        QString value;
        for (;;) {
            if (atEnd()) {
                m_pos = start;
                fail(QStringLiteral("text without its closing quote"));
            }
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"')) {
                if (!atEnd() && peek() == QLatin1Char('"')) {
                    value += c;
                    ++m_pos;
                    continue;
                }
                break;
            }
            value += c;
        }
        Node node;
        node.literal = value;
        return add(std::move(node));
    }

    int parseNumber()
    {
        const int start = m_pos;
        while (!atEnd() && (peek().isDigit() || peek() == QLatin1Char('.')))
            ++m_pos;
        bool ok = false;
        const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok) {
            m_pos = start;
            fail(QStringLiteral("malformed number"));
        }
        Node node;
        node.literal = value;
        return add(std::move(node));
    }

    // The name is everything up to the next '}', trimmed, so { Price } and {PRICE} both resolve to
    // one id. A name already in fieldNames in any letter case reuses its index; a new name is
    // appended, so the list only grows.
    int parseField()
    {
        const int start = m_pos++;
        const int close = m_text.indexOf(QLatin1Char('}'), m_pos);
        if (close < 0) {
            m_pos = start;
            fail(QStringLiteral("field without its closing '}'"));
        }
        const QString name = m_text.mid(m_pos, close - m_pos).trimmed();
        if (name.isEmpty()) {
            m_pos = start;
            fail(QStringLiteral("field without a name"));
        }
        m_pos = close + 1;
        int id = -1;
        for (int i = 0; i < m_fieldNames.size(); ++i) {
            if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                id = i;
        }
        if (id < 0) {
            id = static_cast<int>(m_fieldNames.size());
            m_fieldNames.append(name);
        }
        Node node;
        node.kind = Node::Kind::Field;
        node.field = id;
        return add(std::move(node));
    }

    // A name followed by '(', with blanks allowed in between, is a call; otherwise it must be one
    // of the variables, or it fails at the name's start.
    int parseName()
    {
        const int start = m_pos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == QLatin1Char('_')))
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        skipBlanks();
        if (!atEnd() && peek() == QLatin1Char('('))
            return parseCall(name, start);
        for (const VariableInfo &info : Variables) {
            if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0) {
                Node node;
                node.kind = Node::Kind::Variable;
                node.variable = info.variable;
                return add(std::move(node));
            }
        }
        m_pos = start;
        fail(QStringLiteral("unknown name '%1'").arg(name));
    }

    // Arguments are full expressions separated by commas, and "( )" gives none. The count is
    // checked only after the closing bracket, and count errors point at the function name.
    int parseCall(const QString &name, int start)
    {
        const FunctionInfo *info = nullptr;
        for (const FunctionInfo &candidate : Functions) {
            if (name.compare(QLatin1String(candidate.name), Qt::CaseInsensitive) == 0)
                info = &candidate;
        }
        if (!info) {
            m_pos = start;
            fail(QStringLiteral("unknown function '%1'").arg(name));
        }
        const Nested nested(*this);
        ++m_pos; // '('
        Node node;
        node.kind = Node::Kind::Call;
        node.function = info->function;
        skipBlanks();
        if (!atEnd() && peek() == QLatin1Char(')')) {
            ++m_pos;
        } else {
            for (;;) {
                node.children.push_back(parseJoin());
                skipBlanks();
                if (!atEnd() && peek() == QLatin1Char(',')) {
                    ++m_pos;
                    continue;
                }
                expect(QLatin1Char(')'));
                break;
            }
        }
        // A separator plus at least one part means two or more children.
        if (info->arity == VariadicArity) {
            if (node.children.size() < 2) {
                m_pos = start;
                fail(QStringLiteral("%1 takes a separator and at least one part").arg(QLatin1String(info->name)));
            }
        } else if (static_cast<int>(node.children.size()) != info->arity) {
            m_pos = start;
            fail(
                QStringLiteral("%1 takes %2 argument(s)").arg(QLatin1String(info->name), QString::number(info->arity)));
        }
        return add(std::move(node));
    }

    void expect(QChar c)
    {
        skipBlanks();
        if (atEnd() || peek() != c)
            fail(QStringLiteral("'%1' expected").arg(c));
        ++m_pos;
    }

    // m_pos is 0-based, so an error at the first character is reported as column 1.
    [[noreturn]] void fail(const QString &message) const { throw ReportExpressionError(m_pos + 1, message); }

    // The limit counts every node in the expression, including those inside brackets and calls.
    int add(Node node)
    {
        if (static_cast<int>(m_nodes.size()) >= MaxParts)
            fail(QStringLiteral("the expression has more than %1 parts").arg(MaxParts));
        m_nodes.push_back(std::move(node));
        return static_cast<int>(m_nodes.size()) - 1;
    }

    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text.at(m_pos); }

    const QString &m_text;
    QStringList &m_fieldNames;
    std::vector<Node> &m_nodes;
    int m_pos = 0;
    int m_depth = 0;
};

// The parser writes straight into the new expression's nodes. If it throws, names interned before
// the error stay in fieldNames.
ReportExpression ReportExpression::parse(const QString &text, QStringList &fieldNames)
{
    ReportExpression expression;
    Parser(text, fieldNames, expression.m_nodes).parseAll();
    return expression;
}

QVariant ReportExpression::evaluate(const ReportEvalContext &context) const
{
    // A default-constructed expression has no nodes and evaluates to an invalid QVariant.
    if (m_nodes.empty())
        return {};
    return evaluateNode(static_cast<int>(m_nodes.size()) - 1, context);
}

QString ReportExpression::evaluateText(const ReportEvalContext &context) const
{
    return valueText(evaluate(context));
}

// Only the root is checked: EAN13({Code}) qualifies, but "x" & EAN13({Code}) does not, because its
// root is a Join.
std::optional<KestrelFunction> ReportExpression::topLevelLibraryCall() const
{
    if (m_nodes.empty() || m_nodes.back().kind != Node::Kind::Call)
        return std::nullopt;
    return libraryFunction(m_nodes.back().function);
}

// Unlike topLevelLibraryCall, a barcode call anywhere in the expression counts.
bool ReportExpression::callsLibrary() const
{
    for (const Node &node : m_nodes) {
        if (node.kind == Node::Kind::Call && libraryFunction(node.function))
            return true;
    }
    return false;
}

QVariant ReportExpression::evaluateNode(int index, const ReportEvalContext &context) const
{
    const Node &node = m_nodes[static_cast<size_t>(index)];
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Field:
        if (!context.data || !context.fieldColumns)
            return {};
        // A row of -1 yields an invalid value, because ReportData::value rejects negative rows.
        return context.data->value(context.row, (*context.fieldColumns)[static_cast<size_t>(node.field)]);
    case Node::Kind::Variable:
        switch (node.variable) {
        case Variable::PageNumber:
            return context.pageNumber;
        case Variable::TotalPages:
            return context.totalPages;
        case Variable::RecordNumber:
            return context.recordNumber;
        case Variable::ProgramFolder:
            return context.programFolder;
        }
        return {};
    case Node::Kind::Join: {
        // Each part goes through valueText and the parts are joined with nothing between them.
        QString joined;
        for (int child : node.children)
            joined += valueText(evaluateNode(child, context));
        return joined;
    }
    case Node::Kind::Call:
        return evaluateCall(node, context);
    }
    return {};
}

QVariant ReportExpression::evaluateCall(const Node &node, const ReportEvalContext &context) const
{
    auto argument = [&](size_t i) { return evaluateNode(node.children[i], context); };
    switch (node.function) {
    case Function::Number: {
        const QVariant value = argument(0);
        // A blank value gives empty text instead of being formatted.
        if (valueText(value).trimmed().isEmpty())
            return QString();
        return formatNumber(valueNumber(value), argument(1).toString());
    }
    case Function::Date: {
        const QVariant value = argument(0);
        const std::optional<QDate> date = valueDate(value);
        // A value that is not a date is shown as its plain text.
        if (!date)
            return valueText(value);
        return formatDate(*date, argument(1).toString());
    }
    // Evaluates the argument once per scope row, with only the row replaced, and adds the results.
    // Three rows holding 2, 3.5 and 4 give 9.5; an empty scope gives 0.
    case Function::Sum: {
        double total = 0.0;
        ReportEvalContext rowContext = context;
        for (int i = 0; i < context.scopeSize; ++i) {
            rowContext.row = context.scopeRows[i];
            total += valueNumber(evaluateNode(node.children[0], rowContext));
        }
        return total;
    }
    // Counts the rows in scope; no expression is evaluated.
    case Function::Count:
        return context.scopeSize;
    // Argument 0 is the separator; the remaining arguments are the parts handed to joinPresent.
    case Function::Join: {
        QStringList parts;
        for (size_t i = 1; i < node.children.size(); ++i)
            parts << valueText(argument(i));
        return joinPresent(valueText(argument(0)), parts);
    }
    case Function::Labelled:
        return labelPresent(valueText(argument(0)), valueText(argument(1)));
    case Function::EAN8:
    case Function::EAN13:
    case Function::Code128:
    case Function::PDF417:
        // Without a loaded library, a barcode call gives empty text instead of failing. The
        // dereference below holds because these four cases always map to a library function.
        if (!context.library)
            return QString();
        return context.library->call(*libraryFunction(node.function), valueText(argument(0)));
    }
    return {};
}

} // namespace pl
