// The table of every input key that condotto-run prints, and the README
// that holds it as printed (in English) between its two markers.
#include <gtest/gtest.h>

#include <string>

#include "run/run_inputs.h"
#include "tests/support/fixtures.h"
#include "tests/support/tool_run.h"

namespace {

using fixtures::TempDir;

fixtures::ToolOutcome table(const std::string& locale) {
    TempDir dir;
    return fixtures::runProgram(dir, "condotto-run", "--tabella-ingressi", "LC_ALL= LC_MESSAGES= " + locale);
}

} // namespace

// One row a key, each with its option, its unit and the range its check states.
TEST(InputTable, ARowForEveryKeyInBothLanguages) {
    const fixtures::ToolOutcome it = table("LANG=C"), en = table("LANG=en_US.UTF-8");
    ASSERT_EQ(it.status, 0) << it.err;
    ASSERT_EQ(en.status, 0) << en.err;
    EXPECT_EQ(it.out.rfind("| chiave | opzione | ingresso | unità | predefinito | valori ammessi |\n", 0), 0u) << it.out;
    EXPECT_EQ(en.out.rfind("| key | option | input | unit | default | accepted values |\n", 0), 0u) << en.out;
    for (const InputKey& key : allInputKeys) {
        SCOPED_TRACE(key.key);
        const std::string option = key.option ? std::string("`") + key.option + "`" : std::string("-");
        const std::string start = std::string("| `") + key.key + "` | " + option + " | ";
        for (const std::string* out : {&it.out, &en.out}) {
            const std::size_t row = out->find(start);
            ASSERT_NE(row, std::string::npos) << *out;
            const std::string line = out->substr(row, out->find('\n', row) - row);
            EXPECT_NE(line.find(std::string(" | ") + (*key.unit ? key.unit : "-") + " | "), std::string::npos) << line;
        }
    }
    // The ranges are the checks' own words.
    EXPECT_NE(it.out.find("| 0.006 | ammessi i valori da 0 a 0.1 |"), std::string::npos) << it.out;
    EXPECT_NE(en.out.find("(from 1 to 10000 meshes of 30 mm)"), std::string::npos) << en.out;
    EXPECT_NE(it.out.find("| secondo il modello | ammessi i numeri interi da 1 a 100000000, oppure 0"),
              std::string::npos);
}

// README.md shows the English table exactly as condotto-run prints it.
TEST(InputTable, TheReadmeHoldsThePrintedTable) {
    const std::string readme = fixtures::slurp(CONDOTTO_TEST_DATA_DIR "/../../README.md");
    const std::string open = "<!-- ingressi -->\n", close = "<!-- /ingressi -->";
    const std::size_t from = readme.find(open), to = readme.find(close);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    ASSERT_LT(from, to);
    const fixtures::ToolOutcome en = table("LANG=en_US.UTF-8");
    ASSERT_EQ(en.status, 0) << en.err;
    EXPECT_EQ(readme.substr(from + open.size(), to - from - open.size()), en.out)
        << "regenerate with: LANG=en_US.UTF-8 condotto-run --tabella-ingressi";
}
