"""The internal-call generator on small header folders: order, type mapping and refusals."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

GENERATOR = pathlib.Path(sys.argv.pop(1))

HEADER = """#pragma once
namespace Vorna::InternalCalls {{

{body}

}} // namespace Vorna::InternalCalls
"""


class GeneratorTests(unittest.TestCase):
    def run_generator(self, headers):
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        glue = folder / "ScriptGlue"
        glue.mkdir()
        for name, body in headers.items():
            (glue / name).write_text(HEADER.format(body=body))
        result = subprocess.run([sys.executable, str(GENERATOR), "--glue-dir", str(glue),
                                 "--native-out", str(folder / "out.cpp"), "--managed-out", str(folder / "out.cs"),
                                 "--no-table-check"],
                                capture_output=True, text=True)
        native = (folder / "out.cpp").read_text() if result.returncode == 0 else ""
        managed = (folder / "out.cs").read_text() if result.returncode == 0 else ""
        return result, native, managed

    def test_files_in_name_order_calls_in_declaration_order(self):
        result, native, managed = self.run_generator({
            "ZetaCalls.h": "void Zeta_B();\nvoid Zeta_A();",
            "AlphaCalls.h": "// a comment\nfloat Alpha_Get(uint64_t entityID);",
        })
        self.assertEqual(result.returncode, 0, result.stderr)
        order = [line.split('"')[3] for line in native.splitlines() if "AddInternalCall" in line]
        self.assertEqual(order, ["Alpha_Get", "Zeta_B", "Zeta_A"])
        self.assertIn("public static extern float Alpha_Get(ulong entityID);", managed)

    def test_type_mapping(self):
        result, _, managed = self.run_generator({"ACalls.h": "\n".join([
            "void A_Vectors(const glm::vec3* input, glm::vec3* output, Transform* record);",
            "Tessel::String A_Text(Tessel::String text, Tessel::Array<uint8_t> bytes, bool flag);",
            "void* A_Handle(void* instance, Tessel::ReflectionType type);",
        ])})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("void A_Vectors(ref Vector3 input, out Vector3 output, out Transform record);", managed)
        self.assertIn("NativeString A_Text(NativeString text, NativeArray bytes, bool flag);", managed)
        self.assertIn("IntPtr A_Handle(IntPtr instance, NativeType type);", managed)

    def test_refusals(self):
        cases = {
            "unknown type": ("void A_Call(std::string text);", "no managed form for 'std::string'"),
            "not a declaration": ("void A_Call(int32_t value) { }", "not an internal-call declaration"),
            "unnamed parameter": ("void A_Call(int32_t);", "parameter needs a type and a name"),
            "twice": ("void A_Call();\nvoid A_Call();", "declared more than once: A_Call"),
        }
        for label, (body, message) in cases.items():
            with self.subTest(label):
                result, _, _ = self.run_generator({"ACalls.h": body})
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
