/*
 * Holds a document as a tree in which each node owns its children through pointers, so a child
 * keeps its address while siblings come and go. SetValue sets kind and value together and drops
 * the children, and AddChild turns a leaf into an element first, so a node does not have both a
 * value and children. The const lookups do the searching; the others and the path getters are
 * built on them.
 */
#include "core/sml.h"

#include <algorithm>
#include <utility>

#include "core/encoding.h"
#include "core/text.h"

namespace {

const SMLnode* FindChildBeginningWith(const SMLnode& parent, std::string_view prefix) {
  // A whole name wins over an earlier child that only begins with it: "item" finds item even
  // behind items.
  if (const SMLnode* whole = parent.FindChild(prefix)) return whole;
  for (const SMLnode& child : parent) {
    if (StartsWithIgnoringCase(child.name(), prefix)) return &child;
  }
  return nullptr;
}

}  // namespace

SMLnode::SMLnode(const SMLnode& other)
    : name_(other.name_), kind_(other.kind_), value_(other.value_) {
  // Recurses through the copy constructor, as AddChild takes its child by value.
  for (const SMLnode& child : other) AddChild(child);
}

// By value, so that a node can be given one of its own descendants.
SMLnode& SMLnode::operator=(SMLnode other) noexcept {
  name_ = std::move(other.name_);
  kind_ = other.kind_;
  value_ = std::move(other.value_);
  children_ = std::move(other.children_);
  return *this;
}

bool SMLnode::operator==(const SMLnode& other) const {
  // Names are compared without case, values exactly, and children in order, so the same children
  // in another order make a different node.
  return IsNamed(other.name_) && kind_ == other.kind_ && value_ == other.value_ &&
         std::ranges::equal(children_, other.children_,
                            [](const auto& a, const auto& b) { return *a == *b; });
}

bool SMLnode::IsNamed(std::string_view name) const { return EqualsIgnoringCase(name_, name); }

void SMLnode::Clear(bool keep_name) {
  SetValue(Kind::kElement, {});
  if (!keep_name) name_.clear();
}

std::string SMLnode::Text(std::string_view fallback) const {
  if (value_.empty()) return std::string(fallback);
  return kind_ == Kind::kBinary ? Base64Encode(value_) : value_;
}

int SMLnode::Int(int fallback) const { return value_.empty() ? fallback : ParseInt(value_); }

double SMLnode::Double(double fallback) const {
  return value_.empty() ? fallback : ParseDouble(value_);
}

Bytes SMLnode::Binary() const {
  // A text leaf is taken as base64, the reverse of what Text does with bytes.
  const std::string bytes = kind_ == Kind::kBinary ? value_ : Base64Decode(value_);
  return {bytes.begin(), bytes.end()};
}

void SMLnode::SetText(std::string_view text) { SetValue(Kind::kText, std::string(text)); }
void SMLnode::SetBinary(ByteSpan bytes) { SetValue(Kind::kBinary, std::string(AsText(bytes))); }

void SMLnode::SetValue(Kind kind, std::string value) {
  kind_ = kind;
  value_ = std::move(value);
  children_.clear();
}

const SMLnode* SMLnode::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

const SMLnode* SMLnode::FindChild(std::string_view name) const {
  for (const SMLnode& child : *this) {
    if (child.IsNamed(name)) return &child;
  }
  return nullptr;
}

const SMLnode* SMLnode::Find(std::string_view path) const {
  if (path.empty()) return this;
  const std::size_t dot = path.find('.');
  if (dot == std::string_view::npos) return FindChild(path);
  // Only the first match is followed, with no way back: if "lin.x" enters line and finds no x
  // there, a later sibling lines is not tried.
  const SMLnode* child = FindChildBeginningWith(*this, path.substr(0, dot));
  return child ? child->Find(path.substr(dot + 1)) : nullptr;
}

SMLnode* SMLnode::Child(int index) {
  // Without as_const this overload would call itself for ever. The cast only takes off the const
  // added here.
  return const_cast<SMLnode*>(std::as_const(*this).Child(index));
}

SMLnode* SMLnode::FindChild(std::string_view name) {
  return const_cast<SMLnode*>(std::as_const(*this).FindChild(name));
}

SMLnode* SMLnode::Find(std::string_view path) {
  return const_cast<SMLnode*>(std::as_const(*this).Find(path));
}

std::string SMLnode::GetText(std::string_view path, std::string_view fallback) const {
  const SMLnode* node = Find(path);
  return node ? node->Text() : std::string(fallback);
}

int SMLnode::GetInt(std::string_view path, int fallback) const {
  const SMLnode* node = Find(path);
  // A node that is found but empty gives 0, not `fallback`: the caller's value is deliberately not
  // passed on to Int.
  return node ? node->Int() : fallback;
}

double SMLnode::GetDouble(std::string_view path, double fallback) const {
  const SMLnode* node = Find(path);
  return node ? node->Double() : fallback;
}

bool SMLnode::SetIntAt(std::string_view path, std::int64_t value) {
  SMLnode* node = Find(path);
  // SetText also drops children, so an element at this path becomes a text leaf.
  if (node) node->SetText(std::to_string(value));
  return node != nullptr;
}

SMLnode& SMLnode::AddChild(SMLnode child) {
  if (!is_element()) SetValue(Kind::kElement, {});
  // When the vector grows, only the pointers move, so references returned earlier stay valid.
  return *children_.emplace_back(std::make_unique<SMLnode>(std::move(child)));
}

SMLnode& SMLnode::AddElement(std::string_view name) { return AddChild(SMLnode(name)); }

SMLnode& SMLnode::AddText(std::string_view name, std::string_view text) {
  SMLnode& leaf = AddElement(name);
  leaf.SetText(text);
  return leaf;
}

SMLnode& SMLnode::AddInt(std::string_view name, std::int64_t value) {
  return AddText(name, std::to_string(value));
}

SMLnode& SMLnode::AddDouble(std::string_view name, double value) {
  return AddText(name, FormatDoubleShort(value));
}

SMLnode& SMLnode::AddBinary(std::string_view name, ByteSpan bytes) {
  SMLnode& leaf = AddElement(name);
  leaf.SetBinary(bytes);
  return leaf;
}

std::optional<SMLnode> SMLnode::RemoveChild(const SMLnode* child) {
  // Compares addresses, not contents, so an equal node from elsewhere is not found.
  const auto found = std::ranges::find(children_, child, &std::unique_ptr<SMLnode>::get);
  if (found == children_.end()) return std::nullopt;
  // The contents must be moved out before erase destroys the node; `child` dangles afterwards.
  SMLnode removed = std::move(**found);
  children_.erase(found);
  return removed;
}

// An index out of range gives null, which matches no child, so the result is empty.
std::optional<SMLnode> SMLnode::RemoveChildAt(int index) { return RemoveChild(Child(index)); }
