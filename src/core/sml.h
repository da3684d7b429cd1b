#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/flags.h"

enum class SmlForm {
  kXml = 0,      // With a header line.
  kTagText = 1,  // The same without it.
  kBinary = 2,
};

enum class SmlErrors { kSilent, kReport };

enum class SmlSave {
  kGzip = 1,
  kCommit = 2,  // After a power cut the file is either old or new.
};

// A node of a tree document: an element with ordered children, or a leaf with a text or bytes.
// A copy is deep. A reference to a child stays valid until that child is removed. Names keep their
// case when written and are lower-cased when read; values are never transcoded.
class SMLnode {
  using Children = std::vector<std::unique_ptr<SMLnode>>;

 public:
  enum class Kind : std::uint8_t { kElement, kText, kBinary };

  template <typename Node>
  struct Iterator {
    Node& operator*() const { return **position; }
    Iterator& operator++() {
      ++position;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

    Children::const_iterator position;
  };

  SMLnode() = default;
  explicit SMLnode(std::string_view name) : name_(name) {}
  SMLnode(const SMLnode& other);
  SMLnode(SMLnode&&) noexcept = default;
  SMLnode& operator=(SMLnode other) noexcept;
  bool operator==(const SMLnode& other) const;

  const std::string& name() const { return name_; }
  // Ignores case.
  bool IsNamed(std::string_view name) const;
  void SetName(std::string_view name) { name_ = name; }
  Kind kind() const { return kind_; }
  bool is_element() const { return kind_ == Kind::kElement; }
  // Leaves an element without children.
  void Clear(bool keep_name = false);
  // Becomes a deep copy of the source; null clears it.
  void CopyFrom(const SMLnode* source) { source ? void(*this = *source) : Clear(); }

  // The value of a leaf; `fallback` for an element or an empty leaf. As a text, bytes are base64.
  std::string Text(std::string_view fallback = {}) const;
  int Int(int fallback = 0) const;
  double Double(double fallback = 0) const;
  Bytes Binary() const;
  std::size_t BinaryLength() const { return Binary().size(); }
  void SetText(std::string_view text);
  void SetBinary(ByteSpan bytes);

  // for (const SMLnode& child : node) visits the children.
  Iterator<SMLnode> begin() { return {children_.begin()}; }
  Iterator<SMLnode> end() { return {children_.end()}; }
  Iterator<const SMLnode> begin() const { return {children_.begin()}; }
  Iterator<const SMLnode> end() const { return {children_.end()}; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Null when there is none, here and below.
  SMLnode* Child(int index);
  const SMLnode* Child(int index) const;
  // The first child of that whole name, which may hold a ".".
  SMLnode* FindChild(std::string_view name);
  const SMLnode* FindChild(std::string_view name) const;
  // Follows names separated by ".", ignoring case. A name before a "." may be only the beginning
  // of a child's. This node's own name is no part of the path; the empty path gives this node.
  SMLnode* Find(std::string_view path);
  const SMLnode* Find(std::string_view path) const;

  // `fallback` only when the path is missing.
  std::string GetText(std::string_view path, std::string_view fallback = {}) const;
  int GetInt(std::string_view path, int fallback = 0) const;
  double GetDouble(std::string_view path, double fallback = 0) const;
  // False, and no change, when the path is missing.
  bool SetIntAt(std::string_view path, std::int64_t value);

  // Each appends a child and returns it. A leaf becomes an element.
  SMLnode& AddChild(SMLnode child);
  SMLnode& AddElement(std::string_view name);
  SMLnode& AddText(std::string_view name, std::string_view text);
  SMLnode& AddInt(std::string_view name, std::int64_t value);
  SMLnode& AddDouble(std::string_view name, double value);
  SMLnode& AddBinary(std::string_view name, ByteSpan bytes);
  // Each hands over the child that it removes.
  std::optional<SMLnode> RemoveChild(const SMLnode* child);
  std::optional<SMLnode> RemoveChildAt(int index);

  std::string Serialize(SmlForm form = SmlForm::kXml) const;
  std::size_t SerializedSize(SmlForm form = SmlForm::kXml) const { return Serialize(form).size(); }
  std::string ToString(SmlForm form = SmlForm::kTagText) const { return Serialize(form); }
  [[nodiscard]] bool SaveFile(std::string_view path, SmlForm form = SmlForm::kXml,
                              Flags<SmlSave> flags = {}) const;

  // Each replaces this node by a document of any form, and leaves it empty on failure.
  // Parse gives the number of bytes that the document took; more may follow.
  std::optional<std::size_t> Parse(ByteSpan bytes, SmlErrors errors = SmlErrors::kSilent);
  bool ParseString(std::string_view text, SmlErrors errors = SmlErrors::kSilent);
  // A missing file is never reported.
  bool LoadFile(std::string_view path, SmlErrors errors = SmlErrors::kSilent);

 private:
  void SetValue(Kind kind, std::string value);

  std::string name_;
  Kind kind_ = Kind::kElement;
  std::string value_;
  Children children_;
};

// Standard XML as tag text; empty when it cannot be read. With `keep_attributes`, every element
// has its content in a child __VALUE__ and its attributes as leaves of a child __ATTRIBUTE__.
std::string XmlAttributesToSml(std::string_view xml, bool keep_attributes);

// A text as it is written between tags.
std::string EscapeXmlText(std::string_view text);
