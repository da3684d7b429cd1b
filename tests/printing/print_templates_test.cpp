/*
 * Loads the file of document templates in its different states and checks the list in memory and
 * what is written back. LoadPrintTemplateFile reads a tree or the older text form, adds templates
 * that follow from those present, and saves the result. The list and the country mask are globals,
 * so the fixture resets both after each test. Many tests load twice, because the second start
 * reads what the first one wrote and must not add the same copies again.
 */
#include "printing/print_templates.h"

#include <gmock/gmock.h>

#include "core/country.h"
#include "core/file.h"
#include "network/dispatch.h"
#include "support/paths.h"
#include "support/temporary_site.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kFile = "config/gtrlsc00.799";

// The lines go into the tree unescaped, so a test must not pass text with < or & in it.
std::string Doc(int type, int index, std::vector<std::string> header,
                std::vector<std::string> footer = {}, std::string copies = "1") {
  std::string text = "<doc><doc_type>" + std::to_string(type) + "</doc_type><doc_index>" +
                     std::to_string(index) + "</doc_index><header>";
  for (const std::string& line : header) text += "<l>" + line + "</l>";
  text += "</header><footer>";
  for (const std::string& line : footer) text += "<l>" + line + "</l>";
  return text + "</footer><ncopies>" + copies + "</ncopies></doc>";
}

std::string TreeFile(const std::string& docs) {
  return "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<templates>" + docs + "</templates>";
}

// Keeps the order of the list, so ElementsAre on the result checks the order of loading and adding
// as well.
std::vector<int> Keys() {
  std::vector<int> keys;
  for (const PrintTemplate& entry : PrintTemplates) keys.push_back(entry.key);
  return keys;
}

class PrintTemplatesTest : public testing::Test {
 protected:
  // Both globals outlive a test; left as they are, templates or Portuguese rules would carry over
  // to the next one.
  void TearDown() override {
    PrintTemplates.clear();
    CountryMask = {};
  }
  // Loads the file, then loads what it was rewritten to.
  std::vector<int> KeysAfterTwoStarts() {
    LoadPrintTemplateFile();
    LoadPrintTemplateFile();
    return Keys();
  }

  // GoogleTest builds a fixture object for each test, so each one gets its own site. The test of
  // the missing file needs that.
  TemporarySite site;
};

TEST_F(PrintTemplatesTest, AnEmptyTreeGainsTheRefundTemplateAndIsSaved) {
  site.Write(kFile, TreeFile(""));

  LoadPrintTemplateFile();

  ASSERT_THAT(Keys(), ElementsAre(TemplateKey(kRefundTemplate, 0)));
  const PrintTemplate& refund = PrintTemplates[0];
  EXPECT_EQ(refund.header.size(), 12u);
  EXPECT_EQ(refund.header.front(), "\\s0\\no");
  EXPECT_EQ(refund.header.back(), "Talao de Devolucao \\nd  \\dt");
  EXPECT_EQ(refund.footer.size(), 12u);
  EXPECT_EQ(refund.footer.front(), "\\s2Total   \\vt\\s3");
  EXPECT_EQ(refund.copies, 1);
  // The added template is on disk too, which is why the second start finds it and adds no other.
  EXPECT_THAT(site.Read(kFile), HasSubstr("<doc_type>11</doc_type>"));
  EXPECT_THAT(KeysAfterTwoStarts(), ElementsAre(TemplateKey(kRefundTemplate, 0)));
}

TEST_F(PrintTemplatesTest, AMissingFileGivesNoTemplateAndIsWrittenAsAnEmptyTree) {
  LoadPrintTemplateFile();

  EXPECT_THAT(Keys(), IsEmpty());
  SMLnode written;
  ASSERT_TRUE(written.LoadFile(kFile));
  EXPECT_EQ(written.ChildCount(), 0);
  // There was no older file to set aside, so no .bad copy appears.
  EXPECT_FALSE(site.Has("config/gtrlsc00.bad"));

  // The first start left a valid empty tree, and loading that one does add the refund, as in the
  // test before.
  LoadPrintTemplateFile();
  EXPECT_THAT(Keys(), ElementsAre(TemplateKey(kRefundTemplate, 0)));
}

// The simple invoice is made from the receipt and takes its index 2 and its 2 copies. It loses the
// lines with \ol and \mc, and in the line with \nd the words before the number become \dc. The
// receipt itself keeps its wording, while the invoice and the refund have their number lines
// changed in place. The cancellation must be copied before the refund is changed.
TEST_F(PrintTemplatesTest, AReceiptGainsSimpleInvoiceAndCancellationCopiesOnce) {
  site.Write(kFile, TreeFile(Doc(kReceiptTemplate, 2,
                                 {"\\no", "Nome \\ol", "Morada \\mc", "Recibo \\nd \\dt"},
                                 {"Total \\vt"}, "2") +
                             Doc(kInvoiceTemplate, 0, {"Fatura n. \\nd \\dt", "\\nc"})));

  LoadPrintTemplateFile();

  EXPECT_THAT(Keys(),
              ElementsAre(TemplateKey(kReceiptTemplate, 2), TemplateKey(kInvoiceTemplate, 0),
                          TemplateKey(kRefundTemplate, 0), TemplateKey(kSimpleInvoiceTemplate, 2),
                          TemplateKey(kCancellationTemplate, 0)));
  const PrintTemplate* simple = FindPrintTemplate(TemplateKey(kSimpleInvoiceTemplate, 2));
  ASSERT_NE(simple, nullptr);
  EXPECT_THAT(simple->header, ElementsAre("\\no", "\\dc \\nd \\dt"));
  EXPECT_EQ(simple->copies, 2);
  EXPECT_THAT(FindPrintTemplate(TemplateKey(kReceiptTemplate, 2))->header,
              Contains("Recibo \\nd \\dt"));
  EXPECT_THAT(FindPrintTemplate(TemplateKey(kInvoiceTemplate, 0))->header,
              ElementsAre("\\dc \\nd \\dt", "\\nc"));
  EXPECT_THAT(FindPrintTemplate(TemplateKey(kRefundTemplate, 0))->header,
              Contains("\\dc \\nd  \\dt"));
  // The cancellation copies the refund as it was, and keeps its number line.
  EXPECT_THAT(FindPrintTemplate(TemplateKey(kCancellationTemplate, 0))->header,
              Contains("Talao de Devolucao \\nd  \\dt"));

  const std::vector<int> first = Keys();
  EXPECT_EQ(KeysAfterTwoStarts(), first);
}

// The receipt sets off the whole step: without one there is no cancellation copy, and the refund's
// \nd line gets no \dc.
TEST_F(PrintTemplatesTest, WithoutAReceiptNoCopiesAreMadeAtAnyStart) {
  site.Write(kFile, TreeFile(Doc(kRefundTemplate, 0, {"\\nd"})));

  EXPECT_THAT(KeysAfterTwoStarts(), ElementsAre(TemplateKey(kRefundTemplate, 0)));
  EXPECT_THAT(PrintTemplates[0].header, ElementsAre("\\nd"));
}

TEST_F(PrintTemplatesTest, PortugueseRulesReplaceAReceiptConfirmation) {
  const std::string file =
      TreeFile(Doc(kRefundTemplate, 0, {"x"}) + Doc(kConfirmationTemplate, 0, {"Recibo n. \\nd"}));
  for (const bool portugal : {false, true}) {
    SCOPED_TRACE(portugal);
    CountryMask = portugal ? CountryFeaturesOf("PT") : Flags<CountryFeature>{};
    // Written again for each pass, since a load may have rewritten it. The mask has to be set
    // before the load, which depends on it.
    site.Write(kFile, file);

    LoadPrintTemplateFile();

    const PrintTemplate* confirmation = FindPrintTemplate(TemplateKey(kConfirmationTemplate, 0));
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->header.size(), portugal ? 18u : 1u);
    EXPECT_EQ(confirmation->header.front(), portugal ? "\\b0" : "Recibo n. \\nd");
  }
}

TEST_F(PrintTemplatesTest, CopiesFallBackToIndexZeroAndAreAtLeastOne) {
  PrintTemplates = {{.key = TemplateKey(kInvoiceTemplate, 0), .copies = 3},
                    {.key = TemplateKey(kInvoiceTemplate, 1), .copies = 0}};

  // Index 3 has no entry and takes the 3 copies of index 0. Index 1 has its own entry with 0,
  // which is raised to 1 and does not fall back. FindPrintTemplate looks for the exact key alone.
  EXPECT_EQ(GetTemplateCopies(TemplateKey(kInvoiceTemplate, 3)), 3);
  EXPECT_EQ(GetTemplateCopies(TemplateKey(kInvoiceTemplate, 1)), 1);
  EXPECT_EQ(GetTemplateCopies(TemplateKey(kCheckTemplate, 0)), 1);
  EXPECT_EQ(FindPrintTemplate(TemplateKey(kInvoiceTemplate, 3)), nullptr);
}

// Text lines start with # after optional blanks, and what follows the # is kept with its own
// blanks. Other lines, such as the one with the semicolon, are passed over. Each [FIM], in either
// case, ends a section; header and footer sections alternate, and the types come in a fixed order.
// The two empty sections after the check use up one type's place and give no template.
TEST_F(PrintTemplatesTest, TheOlderTextFormIsReadRewrittenAndKept) {
  const std::string old =
      "; templates\n"
      " #Check header\n"
      "[FIM]\n"
      "#Check footer\n"
      "[fim]\n"
      "[FIM]\n"
      "[FIM]\n"
      "#Invoice line 1\n"
      "#  Invoice line 2\n"
      "[FIM]\n"
      "[FIM]\n"
      "#Validation header\n"
      "[FIM]\n"
      "[FIM]\n"
      "[END-OF-FILE]\n"
      "#never read\n";
  site.Write(kFile, old);

  LoadPrintTemplateFile();

  ASSERT_THAT(Keys(), ElementsAre(TemplateKey(kCheckTemplate, 0), TemplateKey(kInvoiceTemplate, 0),
                                  TemplateKey(kClientValidationTemplate, 0)));
  EXPECT_THAT(PrintTemplates[0].header, ElementsAre("Check header"));
  EXPECT_THAT(PrintTemplates[0].footer, ElementsAre("Check footer"));
  EXPECT_THAT(PrintTemplates[1].header, ElementsAre("Invoice line 1", "  Invoice line 2"));
  EXPECT_THAT(PrintTemplates[2].footer, IsEmpty());
  EXPECT_EQ(site.Read("config/gtrlsc00.bad"), old);

  LoadPrintTemplateFile();
  // Contains is used because the file is a tree by now, and loading a tree can add the refund.
  EXPECT_THAT(Keys(), Contains(TemplateKey(kClientValidationTemplate, 0)));
}

TEST_F(PrintTemplatesTest, AnEndMarkAfterTheFirstHeaderGivesNoTemplate) {
  // The mark stands where the check's footer should be, so the header already read is dropped with
  // it.
  site.Write(kFile, "#Check header\n[FIM]\n[END-OF-FILE]\n");

  LoadPrintTemplateFile();

  EXPECT_THAT(Keys(), IsEmpty());
  // The real end of the file inside a section keeps what was read.
  site.Write(kFile, "#Check header\n");
  ReadOldTemplateFile();
  EXPECT_THAT(Keys(), ElementsAre(TemplateKey(kCheckTemplate, 0)));
}

TEST_F(PrintTemplatesTest, AMessageOfTemplatesReplacesThemAndABrokenOneKeepsThem) {
  SMLnode tree("templates");
  PrintTemplates = {{.key = TemplateKey(kRefundTemplate, 0), .header = {"sent"}}};
  PrintTemplatesToSml(tree);
  PrintTemplates.clear();
  // The "A" only holds the place of the type byte, which the next line writes over it.
  std::string body = "A" + tree.Serialize(SmlForm::kBinary);
  body[0] = static_cast<char>(NetMessageType::kNewDocTemplates);

  HandleNewDocTemplates({AsBytes(body)});
  ASSERT_THAT(Keys(), ElementsAre(TemplateKey(kRefundTemplate, 0)));
  EXPECT_THAT(PrintTemplates[0].header, ElementsAre("sent"));
  // The handler changes the list in memory and leaves the disk alone.
  EXPECT_FALSE(site.Has(kFile));

  // Half a tree cannot be read, and the list must not be emptied before that is known.
  body.resize(body.size() / 2);
  HandleNewDocTemplates({AsBytes(body)});
  EXPECT_THAT(PrintTemplates[0].header, ElementsAre("sent"));
}

TEST_F(PrintTemplatesTest, TheStarterFileHoldsEveryDocumentWithTheFiscalFields) {
  ASSERT_TRUE(CopyFile(SourceFolder() + "/assets/starter/config/gtrlsc00.799", kFile));

  LoadPrintTemplateFile();

  for (const int type :
       {kCheckTemplate, kReceiptTemplate, kInvoiceTemplate, kRequestTemplate, kConfirmationTemplate,
        kRefundTemplate, kSimpleInvoiceTemplate, kCancellationTemplate}) {
    SCOPED_TRACE(type);
    const PrintTemplate* found = FindPrintTemplate(TemplateKey(type, 0));
    ASSERT_NE(found, nullptr);
    // The check and the request need not carry these two fields; the other types listed must have
    // both somewhere in the header.
    if (type != kCheckTemplate && type != kRequestTemplate) {
      EXPECT_THAT(found->header, Contains(HasSubstr("\\nc")));
      EXPECT_THAT(found->header, Contains(HasSubstr("\\ds")));
    }
  }
  // A .bad copy would mean that the starter file was not taken as a tree.
  EXPECT_FALSE(site.Has("config/gtrlsc00.bad"));
}

// Document kinds have a numbering of their own, apart from the template types. A number without a
// name gives an empty string in both.
TEST(TemplateNames, TypesAndDocumentKinds) {
  EXPECT_EQ(TemplateTypeName(kReceiptTemplate), "Receipt");
  EXPECT_EQ(TemplateTypeName(15), "");
  EXPECT_EQ(TemplateTypeIndexes(kInvoiceTemplate), 9);
  EXPECT_EQ(GetDocumentKindName(14), "Invoice-Receipt");
  EXPECT_EQ(GetDocumentKindName(17), "Credit Note");
  EXPECT_EQ(GetDocumentKindName(4), "");
}

}  // namespace
