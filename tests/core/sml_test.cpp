/*
 * Checks a tree of named nodes that can be written as XML, as tagged text or in a binary form and
 * read back. AwkwardTree gathers the contents most likely to break a form, and the round trip,
 * file and damage tests all build on it. The rest covers XML from other programs, lookup by path,
 * value semantics, attributes and error messages.
 */
#include "core/sml.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "support/temporary_site.h"

namespace {

constexpr SmlForm kForms[] = {SmlForm::kXml, SmlForm::kTagText, SmlForm::kBinary};

SMLnode AwkwardTree() {
  SMLnode root("Root");
  // The length is given because the text holds a zero byte, where a plain literal would end. The
  // blanks at both ends, the line break and the control bytes must survive too.
  root.AddText("text", std::string("  <a> &amp; \"b\" 'c'\r\n\x03\x87\xFF\0 ", 26));
  root.AddText("text", " \n");
  root.AddText("empty", "");
  root.AddElement("empty");
  root.AddElement("_in").AddElement("1st.a-b").AddDouble("Price", 1.5);
  root.AddBinary("bytes", Bytes{0, 3, 255, '<'});
  root.AddBinary("no-bytes", {});
  return root;
}

SMLnode Parsed(std::string_view text) {
  SMLnode node;
  EXPECT_TRUE(node.ParseString(text)) << text;
  return node;
}

TEST(Sml, WritesXml) {
  SMLnode root("Bill");
  root.AddElement("Line").AddText("Name", "Fish & <chips>");
  EXPECT_EQ(root.Serialize(SmlForm::kXml),
            "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<Bill>\r\n  <Line>\r\n"
            "    <Name>Fish &amp; &lt;chips&gt;</Name>\r\n  </Line>\r\n</Bill>\r\n");
  // XML does not allow this control character, so it must not appear as it is in the output.
  EXPECT_EQ(AwkwardTree().ToString().find('\x03'), std::string::npos);
}

TEST(Sml, EveryFormSurvivesARoundTrip) {
  const TemporarySite site;
  for (const SmlForm form : kForms) {
    const std::string document = AwkwardTree().Serialize(form);
    SMLnode read;
    // Parse returns the number of bytes it used, so it must stop at the end of the document and
    // leave what follows.
    EXPECT_EQ(read.Parse(AsBytes(document + "<trailing")), document.size());
    EXPECT_TRUE(read == AwkwardTree()) << read.ToString();
    // The tree was made as "Root": the name comes back in lower case, and the comparison above
    // still holds.
    EXPECT_EQ(read.name(), "root");

    for (const Flags<SmlSave> flags :
         {Flags<SmlSave>(), {SmlSave::kGzip}, {SmlSave::kGzip, SmlSave::kCommit}}) {
      ASSERT_TRUE(AwkwardTree().SaveFile("temp\\tree", form, flags));
      // The file equals the document byte for byte unless it was compressed. LoadFile is not told
      // which of the two it gets.
      EXPECT_EQ(site.Read("temp/tree") == document, !flags.Has(SmlSave::kGzip));
      EXPECT_TRUE(read.LoadFile("temp\\tree") && read == AwkwardTree());
    }
  }
  EXPECT_FALSE(AwkwardTree().SaveFile("nowhere\\tree"));
}

TEST(Sml, ReadsWhatOtherProgramsSend) {
  const SMLnode call = Parsed(
      "\xEF\xBB\xBF<?xml version='1.0'?>\n<!DOCTYPE x><!-- <a> -->\n"
      "<methodCall xmlns:x = 'a>b'><methodName>a&#38;&#xE7;<!---->&b<![CDATA[<&lt;]]></METHODNAME >"
      "<params><nil /><blob>AAP/\n</blob></params></methodCall>");
  // Character references are decoded, a lone & stays as it is, and the CDATA part is taken
  // literally, so its &lt; is not decoded.
  EXPECT_EQ(call.GetText("methodname"), "a&ç&b<&lt;");
  // The element exists and is empty, so the default is not used.
  EXPECT_EQ(call.GetText("params.nil", "missing"), "");
  EXPECT_EQ(call.Find("params.blob")->Binary(), (Bytes{0, 3, 255}));
}

TEST(Sml, PathsPreferAWholeNameToALongerOne) {
  SMLnode root = Parsed("<r><items><n>1</n></items><item><n>2</n></item><e></e></r>");
  EXPECT_EQ(root.GetInt("ITEM.n"), 2);
  // No child is called "it", so this step takes the first child whose name begins so, "items". The
  // next check shows that a shortened name is not accepted as the last step.
  EXPECT_EQ(root.GetInt("it.n"), 1);
  EXPECT_EQ(root.Find("it"), nullptr);
  // A path starts below the root, so naming the root finds nothing and gives the default. An
  // element that is there but empty gives 0.
  EXPECT_EQ(root.GetInt("r.e", 7), 7);
  EXPECT_EQ(root.GetInt("e", 7), 0);
  EXPECT_FALSE(root.SetIntAt("item.m", 5));
}

TEST(Sml, IsAValueWhoseChildrenStayInPlace) {
  SMLnode root("root");
  SMLnode& first = root.AddElement("first");
  // Adding this many siblings would move the children if they lay in one growing array, and the
  // reference to first is used again below.
  for (int i = 0; i < 100; ++i) root.AddInt("n", i);
  EXPECT_EQ(root.RemoveChildAt(1).value().Text(), "0");
  const SMLnode copy = root;
  first.AddInt("late", 1);
  EXPECT_EQ(copy.Find("first.late"), nullptr);

  // The source lies inside the tree that is being replaced, so its contents must be taken over
  // before the old children are freed.
  root = first;
  EXPECT_EQ(root.GetInt("late"), 1);
}

TEST(Sml, KeepsAttributesOnRequest) {
  const char* xml = R"(<T><LF ID="1 &amp; 2">Total</LF></T>)";
  const SMLnode ticket = Parsed(XmlAttributesToSml(xml, true));
  // With attributes kept, each element is split into a value part and an attribute part. Without
  // them the plain structure remains.
  EXPECT_EQ(ticket.GetText("__VALUE__.LF.__ATTRIBUTE__.ID"), "1 & 2");
  EXPECT_EQ(ticket.GetText("__VALUE__.LF.__VALUE__"), "Total");
  EXPECT_EQ(Parsed(XmlAttributesToSml(xml, false)).GetText("LF"), "Total");
  EXPECT_EQ(XmlAttributesToSml("<T>", true), "");
}

TEST(Sml, ReportsAFaultButNotAMissingFile) {
  const TemporarySite site;
  SMLnode node = AwkwardTree();
  EXPECT_FALSE(node.LoadFile("missing", SmlErrors::kReport));
  // A failed load leaves the node empty instead of keeping the old tree.
  EXPECT_EQ(node.ChildCount(), 0);
  EXPECT_FALSE(node.ParseString("<a>"));
  EXPECT_FALSE(TakeQueuedMessage());

  EXPECT_FALSE(node.ParseString("<a>\n<b c></b></a>", SmlErrors::kReport));
  // The attribute c has no value, which shows at the > in column 5 of the second line.
  EXPECT_EQ(TakeQueuedMessage().value().text, "XML parsing: line 2, col 5");
}

TEST(Sml, RefusesDamagedAndHostileDocuments) {
  SMLnode deep("a");
  SMLnode* innermost = &deep;
  // 301 levels are too many in each of the forms.
  for (int i = 0; i < 300; ++i) innermost = &innermost->AddElement("a");

  SMLnode node;
  for (const SmlForm form : kForms) {
    EXPECT_FALSE(node.ParseString(deep.Serialize(form)));
    const std::string whole = AwkwardTree().Serialize(form);
    // Cuts that lose just the last one or two bytes are left out, since XML without its final line
    // break is still whole.
    for (std::size_t at = 0; at + 2 < whole.size(); ++at) {
      EXPECT_FALSE(node.ParseString(whole.substr(0, at))) << at;
      for (const char intruder : {'<', '&', '"', '\xFE'}) {
        std::string damaged = whole;
        damaged[at] = intruder;
        const bool read = node.ParseString(damaged);
        // A changed byte can leave a text form readable, so there the parser just has to survive
        // it. The binary form must notice each change, except where the intruder equals the byte
        // it replaces.
        EXPECT_FALSE(read && form == SmlForm::kBinary && damaged != whole) << at;
      }
    }
  }
  for (const char* text : {"<a></b>", "<>", "<a b=c/>", "<a><!-- </a>", "<a><![CDATA[</a>"}) {
    EXPECT_FALSE(node.ParseString(text)) << text;
  }
}

}  // namespace
