// Building the incremental update of the accumulated PDF.
#include "output/pdf_update.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <map>
#include <vector>

#include "output/pdf_pages.h"
#include "output/pdf_tail.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

namespace kestrel::pdf {
namespace {

// read_tree gives up past this depth, and plan_update then returns none.
constexpr int kDeepest = 8;  // page tree levels read before giving up

bool has_type(QPDFObjectHandle dict, const char* type) {
  QPDFObjectHandle t = dict.getKey("/Type");
  return t.isName() && t.getName() == type;
}

// A node of the page tree's last branch, old or new.
struct Node {
  int number = 0;
  QPDFObjectHandle dict;  // the old node's own keys; null for a new node
  std::vector<int> kids;
  long long count = 0;
  int parent = 0;  // 0 for the root
};

// The catalog, and the page tree's branch from its root to its last page.
struct Tree {
  int catalog_number = 0;
  QPDFObjectHandle catalog;
  std::vector<Node> branch;
  // These are old nodes that add_page took off the branch when they were full. They are rewritten
  // too, with their counts and, for an old root under a new root, their new parent.
  std::vector<Node> done;  // nodes the branch left behind, to write
};

// Follows the last kid at each level from the catalog's /Pages, since new pages go after the last
// page. A trailer with /Encrypt or /XRefStm, any missing or mistyped object, an empty /Kids, or a
// kid that is not a generation-0 reference ends it with false.
bool read_tree(PdfTail& tail, Tree& tree) {
  QPDFObjectHandle trailer = tail.trailer();
  if (trailer.hasKey("/Encrypt") || trailer.hasKey("/XRefStm")) return false;
  tree.catalog_number = reference(trailer.getKey("/Root"));
  auto catalog = tail.object(tree.catalog_number);
  if (!catalog || !has_type(*catalog, "/Catalog")) return false;
  tree.catalog = *catalog;
  int number = reference(catalog->getKey("/Pages"));
  int parent = 0;
  for (int depth = 0; depth < kDeepest; ++depth) {
    auto node = tail.object(number);
    if (!node || !has_type(*node, "/Pages")) return false;
    QPDFObjectHandle kids = node->getKey("/Kids"), count = node->getKey("/Count");
    if (!kids.isArray() || !count.isInteger() || kids.getArrayNItems() == 0) return false;
    Node n{number, *node, {}, count.getIntValue(), parent};
    for (QPDFObjectHandle k : kids.getArrayAsVector()) {
      n.kids.push_back(reference(k));
      if (n.kids.back() == 0) return false;
    }
    tree.branch.push_back(n);
    auto kid = tail.object(n.kids.back());
    if (!kid) return false;
    // A /Page kid means the branch's last node is the last page's parent, which is where add_page
    // begins.
    if (has_type(*kid, "/Page")) return true;
    if (!has_type(*kid, "/Pages")) return false;
    parent = number;
    number = n.kids.back();
  }
  return false;
}

// Adds the page numbered `page` under the branch's last node; where the
// branch is full, new nodes numbered from `next` take the places of the
// full ones (a new root above a full root).
void add_page(Tree& tree, int page, int& next) {
  auto& b = tree.branch;
  // level ends as the count of nodes from the root down to the deepest one with room. E.g. a root
  // and a leaf with 32 kids each give level 0: a new root N takes the old root as its one kid; the
  // old root and the leaf go to done, replaced by a new node M under N and a leaf L under M; the
  // page goes in L; N counts the old count plus one, M and L count 1.
  std::size_t level = b.size();
  while (level > 0 && b[level - 1].kids.size() >= static_cast<std::size_t>(kFanOut)) --level;
  if (level == 0) {
    Node root{next++, QPDFObjectHandle(), {b.front().number}, b.front().count, 0};
    b.front().parent = root.number;
    b.insert(b.begin(), root);
    level = 1;
  }
  for (std::size_t i = level; i < b.size(); ++i) {
    tree.done.push_back(b[i]);
    b[i] = Node{next++, QPDFObjectHandle(), {}, 0, b[i - 1].number};
    b[i - 1].kids.push_back(b[i].number);
  }
  b.back().kids.push_back(page);
  // Each branch node, root included, counts the new page; nodes in done keep their counts.
  for (Node& n : b) ++n.count;
}

// The run's objects renumbered after the old file's, written as text.
class Copier {
 public:
  explicit Copier(int first) : next_(first) {}
  // Returned by reference, so add_page numbers its new nodes from the same counter: pages and new
  // nodes take numbers in turn from the old /Size up.
  int& next() { return next_; }
  int number_of(QPDFObjectHandle h) {
    // The first sight of an object gives it the next number and queues it; later sights reuse that
    // number.
    auto [it, fresh] = numbers_.try_emplace(h.getObjGen(), next_);
    if (fresh) {
      ++next_;
      queue_.push_back(h);
    }
    return it->second;
  }
  // Every object reached, with `parents` giving each page its node.
  bool write_all(const std::map<int, int>& parents, std::map<int, std::string>& out) {
    // Loops by index, since writing an object queues each new object its references reach, until
    // the queue stops growing.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      QPDFObjectHandle h = queue_[i];
      const int n = numbers_.at(h.getObjGen());
      std::string text;
      const auto parent = parents.find(n);
      if (h.isDictionary() && (has_type(h, "/Pages") || has_type(h, "/Catalog")))
        return false;  // the run's own tree is never copied
      if (!value(h, text, true, parent == parents.end() ? 0 : parent->second)) return false;
      out[n] = text;
    }
    return true;
  }

 private:
  // Writes `h` itself when `top`; otherwise a nested indirect object is written as a reference to
  // its new number. A top-level page's /Parent is dropped and replaced by `parent`, so the run's
  // page tree is not reached through it.
  bool value(QPDFObjectHandle h, std::string& s, bool top, int parent) {
    if (!top && h.isIndirect()) {
      s += std::to_string(number_of(h)) + " 0 R";
      return true;
    }
    if (h.isArray()) {
      s += "[";
      for (QPDFObjectHandle item : h.aitems()) {
        if (!value(item, s, false, 0)) return false;
        s += " ";
      }
      s += "]";
      return true;
    }
    if (h.isDictionary() || h.isStream()) {
      QPDFObjectHandle dict = h.isStream() ? h.getDict() : h;
      std::shared_ptr<Buffer> data;
      // The raw, still-encoded bytes are copied, so the stream's filter keys stay valid; /Length
      // is written from their size.
      if (h.isStream()) data = h.getRawStreamData();
      s += "<<";
      for (auto [key, v] : dict.ditems()) {
        if (key == "/Parent" && parent > 0) continue;
        if (key == "/Length" && data) continue;
        s += QPDFObjectHandle::newName(key).unparse() + " ";
        if (!value(v, s, false, 0)) return false;
        s += " ";
      }
      if (parent > 0) s += "/Parent " + std::to_string(parent) + " 0 R ";
      if (data) s += "/Length " + std::to_string(data->getSize()) + " ";
      s += ">>";
      if (data) {
        s += "\nstream\n";
        s.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        s += "\nendstream";
      }
      return true;
    }
    if (h.isReserved() || h.isOperator() || h.isInlineImage()) return false;
    // The remaining direct values, such as numbers, names, strings, booleans and null, are written
    // as their own text.
    s += h.unparse();
    return true;
  }
  int next_;
  std::map<QPDFObjGen, int> numbers_;
  std::vector<QPDFObjectHandle> queue_;
};

std::string node_text(const Node& n) {
  QPDFObjectHandle d = n.dict;
  // An old node keeps its other keys, such as inherited attributes, whose references still name
  // old objects; a new node starts from an empty dictionary. /Type, /Kids and /Count are written
  // afresh, and /Parent only below the root.
  if (!d.isInitialized() || !d.isDictionary()) d = QPDFObjectHandle::newDictionary();
  std::string s = "<<";
  for (auto [key, v] : d.ditems())
    if (key != "/Kids" && key != "/Count" && key != "/Parent" && key != "/Type")
      s += QPDFObjectHandle::newName(key).unparse() + " " + v.unparse() + " ";
  s += "/Type /Pages /Kids [";
  for (int k : n.kids) s += std::to_string(k) + " 0 R ";
  s += "] /Count " + std::to_string(n.count);
  if (n.parent > 0) s += " /Parent " + std::to_string(n.parent) + " 0 R";
  return s + " >>";
}

unsigned long long fnv(const std::string& bytes, unsigned long long h) {
  // 64-bit FNV-1a over the bytes, starting from `h`.
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The section that places the objects of the update, its trailer (the old
// one's entries, the size and the section before) and the final lines.
std::string closing(const std::map<int, off_t>& placed, off_t xref, int size, off_t previous,
                    QPDFObjectHandle old_trailer, const std::string& body) {
  std::string s = "xref\n";
  for (auto it = placed.begin(); it != placed.end();) {
    auto end = it;
    // Runs of consecutive numbers form one subsection: placed numbers 5, 6, 7 and 12 give "5 3"
    // and "12 1".
    int count = 0;
    while (end != placed.end() && end->first == it->first + count) ++end, ++count;
    s += std::to_string(it->first) + " " + std::to_string(count) + "\n";
    for (; it != end; ++it) {
      char entry[32];
      // Each entry is 20 bytes: a ten-digit offset, generation 00000, 'n', a space and a line end.
      std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(it->second));
      s += entry;
    }
  }
  s += "trailer\n<<";
  for (auto [key, v] : old_trailer.ditems()) {
    if (key == "/Prev" || key == "/Size") continue;
    // The first identifier is kept. The second becomes the hash of the update's objects, written
    // twice as 16 hex digits, so the same update gives the same identifier.
    if (key == "/ID" && v.isArray() && v.getArrayNItems() == 2) {
      const unsigned long long h = fnv(body, 14695981039346656037ull);
      char id[17];
      std::snprintf(id, sizeof id, "%016llx", h);
      s += "/ID [" + v.getArrayItem(0).unparse() + " <" + id + id + ">] ";
      continue;
    }
    s += QPDFObjectHandle::newName(key).unparse() + " " + v.unparse() + " ";
  }
  // /Size is one past the highest number used, and /Prev links the old section.
  s += "/Size " + std::to_string(size) + " /Prev " + std::to_string(previous) + " >>\n";
  return s + "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

}  // namespace

std::optional<Update> plan_update(int fd, off_t size, const std::string& run) {
  PdfTail tail(fd, size);
  Tree tree;
  if (!tail.ok() || !read_tree(tail, tree)) return std::nullopt;
  const long long first = tail.trailer().getKey("/Size").getIntValue();
  // The old /Size is the first free number; a non-positive or very large one refuses the update.
  if (first <= 0 || first > 8'000'000) return std::nullopt;
  const long long before = tree.branch.front().count;
  std::unique_ptr<QPDF> source = open_pdf(run);
  // Inherited attributes are copied onto each page, since the pages leave the run's own tree.
  source->pushInheritedAttributesToPage();
  const auto pages = QPDFPageDocumentHelper(*source).getAllPages();
  if (pages.empty()) return std::nullopt;
  Copier copier(static_cast<int>(first));
  std::map<int, int> parents;  // page -> its node
  for (QPDFPageObjectHelper page : pages) {
    const int number = copier.number_of(page.getObjectHandle());
    add_page(tree, number, copier.next());
    // Each page's /Parent is the branch's last node right after the page went in.
    parents[number] = tree.branch.back().number;
  }
  std::map<int, std::string> objects;
  if (!copier.write_all(parents, objects)) return std::nullopt;
  for (const auto* nodes : {&tree.done, &tree.branch})
    for (const Node& n : *nodes) objects[n.number] = node_text(n);
  std::string catalog = "<<";
  for (auto [key, v] : tree.catalog.ditems())
    if (key != "/Pages")
      catalog += QPDFObjectHandle::newName(key).unparse() + " " + v.unparse() + " ";
  // The catalog is rewritten under its old number, pointing at the root, which may be new.
  objects[tree.catalog_number] =
      catalog + "/Pages " + std::to_string(tree.branch.front().number) + " 0 R >>";
  // The update begins on a line of its own.
  char last = '\n';
  if (::pread(fd, &last, 1, size - 1) != 1) return std::nullopt;
  // A file that does not end in a line end gets one, and the offsets below count it.
  std::string body = last == '\n' || last == '\r' ? "" : "\n";
  std::map<int, off_t> placed;
  // std::map order writes the objects by ascending number; each offset is where its "n 0 obj" line
  // starts.
  for (const auto& [n, text] : objects) {
    placed[n] = size + static_cast<off_t>(body.size());
    body += std::to_string(n) + " 0 obj\n" + text + "\nendobj\n";
  }
  const off_t xref = size + static_cast<off_t>(body.size());
  body += closing(placed, xref, copier.next(), tail.section(), tail.trailer(), body);
  // The page count is the old root's count plus the run's pages.
  return Update{body, size, before + static_cast<long long>(pages.size())};
}

long long pages_by_tail(int fd, off_t size) {
  PdfTail tail(fd, size);
  Tree tree;
  if (!tail.ok() || !read_tree(tail, tree)) return -1;
  // The root's /Count, as the last section gives it.
  return tree.branch.front().count;
}

}  // namespace kestrel::pdf
