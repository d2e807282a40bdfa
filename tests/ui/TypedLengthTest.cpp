// The window's lengths, typed into its fields and kept in its settings, read to the nanometre as
// the command line and the drawing read theirs.
#include <QTest>
#include <optional>

#include "ui/LengthEdit.h"
#include "ui/TypedLength.h"

using zb::Length;
using zb::ui::ParseLength;
using zb::ui::SideUnits;
using zb::ui::TLengthUnit;

// QTest data columns can hold only types registered with the meta-type system, and this registers
// std::optional<Length>.
Q_DECLARE_METATYPE(std::optional<Length>)

class TTypedLengthTest : public QObject {
    Q_OBJECT

  private slots:
    void readsTypedAndKeptLengths_data();
    void readsTypedAndKeptLengths();
};

// typed is what ParseLength gives and side is what SideUnits gives. side is empty for zero and for
// anything past the largest side, even when ParseLength reads the text.
void TTypedLengthTest::readsTypedAndKeptLengths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("millimetres");
    QTest::addColumn<std::optional<Length>>("typed");  // ParseLength
    QTest::addColumn<std::optional<Length>>("side");   // SideUnits: above zero only
    const std::optional<Length> none;
    QTest::newRow("millimetres") << "2.5" << true << std::optional<Length>(2500000)
                                 << std::optional<Length>(2500000);
    // 78.74 mils times 25400 nanometres per mil gives 1999996, not 2 mm.
    QTest::newRow("mils") << "78.74" << false << std::optional<Length>(1999996)
                          << std::optional<Length>(1999996);
    QTest::newRow("blanks around")
        << " \t2.5 " << true << std::optional<Length>(2500000) << std::optional<Length>(2500000);
    QTest::newRow("point first") << ".5" << true << std::optional<Length>(500000)
                                 << std::optional<Length>(500000);
    QTest::newRow("point last") << "5." << true << std::optional<Length>(5000000)
                                << std::optional<Length>(5000000);
    // Rounded as the decimals say, not as a double holds them.
    QTest::newRow("half a nanometre")
        << "0.0000005" << true << std::optional<Length>(1) << std::optional<Length>(1);
    QTest::newRow("zero") << "0" << true << std::optional<Length>(0) << none;
    // 10000000 mils times 25400 gives 254000000000, the largest side that SideUnits accepts.
    QTest::newRow("largest side") << "10000000" << false << std::optional<Length>(254000000000)
                                  << std::optional<Length>(254000000000);
    // 10000000.001 mils gives 254000000025.4, which rounds to 254000000025. That is still a
    // length, but it is past the largest side.
    QTest::newRow("past the largest side")
        << "10000000.001" << false << std::optional<Length>(254000000025) << none;
    // A billion millimetres is past what ParseLength accepts at all, so both columns are empty.
    QTest::newRow("past any panel") << "1000000000" << true << none << none;
    QTest::newRow("negative") << "-1" << true << none << none;
    // A unit suffix, an exponent and a comma are each refused, so only plain decimals are read.
    QTest::newRow("unit") << "2mm" << true << none << none;
    QTest::newRow("exponent") << "1e3" << true << none << none;
    QTest::newRow("comma") << "2,5" << true << none << none;
    QTest::newRow("empty") << "" << true << none << none;
    QTest::newRow("words") << "abc" << true << none << none;
}

void TTypedLengthTest::readsTypedAndKeptLengths() {
    QFETCH(QString, text);
    QFETCH(bool, millimetres);
    QFETCH(std::optional<Length>, typed);
    QFETCH(std::optional<Length>, side);
    // Both readers get the same text: ParseLength gets the unit as an enum, and SideUnits gets it
    // as a millimetres flag.
    QCOMPARE(ParseLength(text, millimetres ? TLengthUnit::Millimetres : TLengthUnit::Mils), typed);
    QCOMPARE(SideUnits(text, millimetres), side);
}

QTEST_MAIN(TTypedLengthTest)
#include "TypedLengthTest.moc"
