#include "Parameters.h"

#include "TextConversion.h"
#include "extended.h"
#include "quoted_text.h"

namespace {

constexpr int kY2Width = 4;
constexpr int kY2Decimals = 2;

// A limit: extended, rounded to 40 significant bits, widened to double.
double LimitOf(long double value) { return Real6::FromExtended(value).ToDouble(); }

// The text as the panel's message box shows it: a NUL byte (which a paste can bring) would end
// the message early, so it is shown as the replacement character; a pasted page of text is
// shortened, so that the box keeps a readable width.
std::string Printable(const std::string &text) {
    std::string shown;
    for (const char c : text) {
        shown += c == '\0' ? std::string("\xEF\xBF\xBD") : std::string(1, c);
    }
    return shown;
}

std::string InvalidNumberMessage(const std::string &text) {
    std::string message(1, '"');
    message += Printable(Shortened(text));
    message += "\" is not a valid number";
    return message;
}

} // namespace

TInvalidNumber::TInvalidNumber(TParameter field, const std::string &text)
    : std::runtime_error(InvalidNumberMessage(text)), field_(field), text_(text) {}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool IsNumberText(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    return !trimmed.empty() && TextErrorPos(trimmed) == 0;
}

void CheckParameterTexts(const TParameterTexts &texts) {
    for (const TField &row : kFields) {
        if (!IsNumberText(texts[row.field])) {
            throw TInvalidNumber(row.field, texts[row.field]);
        }
    }
}

void ReadParameters(const TParameterTexts &texts, TDraw3D &view, TFunctionLimits &limits,
                    Real6 &Alfa, Real6 &Beta, std::int32_t &errorPos) {
    const auto read = [&texts, &errorPos](TParameter field) {
        const TTextValue result = TextToReal(TrimBlanks(texts[field]));
        errorPos = result.ErrorPos;
        return result.Value;
    };
    view.WinX1 = LimitOf(read(TParameter::EditX1));
    view.WinX2 = LimitOf(read(TParameter::EditX2));
    view.WinY1 = LimitOf(read(TParameter::EditY1));
    view.WinY2 = LimitOf(read(TParameter::EditY2));
    limits.BoundX1 = LimitOf(read(TParameter::EditBoundX1));
    limits.BoundX2 = LimitOf(read(TParameter::EditBoundX2));
    limits.BoundY1 = LimitOf(read(TParameter::EditBoundY1));
    limits.BoundY2 = LimitOf(read(TParameter::EditBoundY2));
    view.Dist = ext::ToDouble(read(TParameter::EditD));
    Alfa = Real6::FromExtended(read(TParameter::EditAlfa));
    Beta = Real6::FromExtended(read(TParameter::EditBeta));
}

namespace {

// The lower x, upper x and lower y texts read in order into their targets, each written before
// the next is read; false (nothing read) when one of them is not wholly a number.
bool ReadLowerLimits(std::string_view x1, std::string_view x2, std::string_view y1, double &winX1,
                     double &winX2, double &winY1) {
    if (!IsNumberText(x1) || !IsNumberText(x2) || !IsNumberText(y1)) {
        return false;
    }
    winX1 = ext::ToDouble(TextToReal(TrimBlanks(x1)).Value);
    winX2 = ext::ToDouble(TextToReal(TrimBlanks(x2)).Value);
    winY1 = ext::ToDouble(TextToReal(TrimBlanks(y1)).Value);
    return true;
}

} // namespace

double UpperWindowY(double x1, double x2, double y1, int clientWidth, int clientHeight) {
    const long double span = ext::Sub(x2, x1);
    const long double scaled = ext::Div(ext::Mul(span, clientHeight), clientWidth);
    return ext::ToDouble(ext::Add(y1, scaled));
}

std::optional<std::string> UpperYText(std::string_view x1, std::string_view x2, std::string_view y1,
                                      int clientWidth, int clientHeight) {
    double winX1 = 0.0;
    double winX2 = 0.0;
    double winY1 = 0.0;
    if (!ReadLowerLimits(x1, x2, y1, winX1, winX2, winY1)) {
        return std::nullopt;
    }
    return RealToText(UpperWindowY(winX1, winX2, winY1, clientWidth, clientHeight), kY2Width,
                      kY2Decimals);
}

std::optional<std::string> UpdateWindowLimits(TDraw3D &view, std::string_view x1,
                                              std::string_view x2, std::string_view y1,
                                              int clientWidth, int clientHeight) {
    if (!ReadLowerLimits(x1, x2, y1, view.WinX1, view.WinX2, view.WinY1)) {
        return std::nullopt;
    }
    view.WinY2 = UpperWindowY(view.WinX1, view.WinX2, view.WinY1, clientWidth, clientHeight);
    return RealToText(view.WinY2, kY2Width, kY2Decimals);
}
