/*
 * Runs a method through the XML-RPC registry and reads back the document it fills in. Constructing
 * the constant registration at namespace scope is what makes Echo known, so the tests call it by
 * name alone.
 */
#include "core/xmlrpc_methods.h"

#include <gtest/gtest.h>

namespace {

// A method of the test: it answers its first parameter's text and the call's version.
void Echo(const XmlRpcCall& call, SMLnode& reply) {
  XmlRpcAddResultValue(reply).AddText("string", call.params.GetText("param.value.string"));
  XmlRpcAddResultValue(reply).AddInt("int", call.version);
}

// 3 is the lowest call version that may run the method.
const XmlRpcMethodRegistration kEcho{"Test.Echo", Echo, 3};

TEST(XmlRpcMethods, RunsTheRegisteredMethodFromItsVersionOn) {
  SMLnode params;
  ASSERT_TRUE(params.ParseString(
      "<?xml version=\"1.0\"?><params><param><value><string>soup</string></value></param>"
      "</params>"));
  SMLnode reply("methodResponse");
  ASSERT_TRUE(RunXmlRpcMethod("Test.Echo", {.request = params, .params = params}, reply));
  EXPECT_EQ(reply.Child(0)->Child(0)->GetText("value.string"), "soup");
  // The call above names no version, so the 3 read here is the default of XmlRpcCall.
  EXPECT_EQ(reply.Child(0)->Child(1)->GetInt("value.int", 0), 3);

  SMLnode older("methodResponse");
  // Version 2 is below the registered 3, and the next call differs only in the case of its name.
  // Both are refused and must leave the reply untouched.
  EXPECT_FALSE(
      RunXmlRpcMethod("Test.Echo", {.request = params, .params = params, .version = 2}, older));
  EXPECT_FALSE(RunXmlRpcMethod("Test.echo", {.request = params, .params = params}, older));
  EXPECT_EQ(older.ChildCount(), 0u);
}

TEST(XmlRpcMethods, AFaultCarriesItsCodeAndText) {
  SMLnode reply("methodResponse");
  XmlRpcWriteFault(reply, 3, "Unknown method.");
  const SMLnode* members = reply.Find("fault.value.struct");
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->Child(0)->GetText("name"), "faultCode");
  EXPECT_EQ(members->Child(0)->GetInt("value.int", 0), 3);
  EXPECT_EQ(members->Child(1)->GetText("value.string"), "Unknown method.");
}

}  // namespace
