// VXScene::serialize from end to end: a scene built through the API calls the plug-in makes is
// written (to a Windows-form or POSIX path, with or without a password) and the library's reader
// gives back what the calls put in. A refused write leaves an existing file alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file/ViewerFile.h"
#include "model/SceneModel.h"
#include "vex_test_support.h"
#include "vexcore/VXAnimation.h"
#include "vexcore/VXAssembly.h"
#include "vexcore/VXBOM.h"
#include "vexcore/VXBody.h"
#include "vexcore/VXConfiguration.h"
#include "vexcore/VXDrawing.h"
#include "vexcore/VXEdge.h"
#include "vexcore/VXFace.h"
#include "vexcore/VXPart.h"
#include "vexcore/VXScene.h"
#include "vexcore/VXSheet.h"
#include "vexcore/VXView.h"

namespace model = vexcore::model;
namespace fs = std::filesystem;

namespace {

using vextest::windowsForm;

// The fixture's SetUp builds one scene through the API calls; each test then serializes that scene
// and checks the file or the error. TearDown destroys the scene, so no test needs to free it.
class SerializeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second text comes back from the file as header.version, which the first test checks.
    ASSERT_EQ(VXScene::createScene(SceneParam("ProEngineer - 9 - 1", "Vexpub Version : 8.0",
                                              "BuildCode: 10.3.0.102"),
                                   &scene),
              VX_SUCCESS);
    VXConfiguration* cfg = nullptr;
    VXAssembly* root = nullptr;
    VXPart* part = nullptr;
    VXBody* body = nullptr;
    VXBody* curves = nullptr;
    VXFace* face = nullptr;
    VXEdge* edge = nullptr;
    VXAnimation* anim = nullptr;
    VXBOM* bom = nullptr;
    scene->createConfiguration(ConfigParam("Default"), &cfg, nullptr, 120, 90);
    cfg->createAnimation(&anim, true);
    cfg->createAssembly("Root", &root);
    root->createPart("PLATE<1>", &part, nullptr, false, false);
    // Faces go on the body made with 0, and the arc edge goes on the body made with 1. Both bodies
    // are then added to the same part.
    scene->createBody("body0", &body, 0, nullptr, false);
    body->createFace(&face, nullptr, false);
    // Two surfaces appended to one face, indices local to each call.
    const float v[9] = {0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0};
    const float n[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const int list[4] = {3, 0, 1, 2};
    face->setFacets(3, v, n, 4, list, 0);
    // The second call appends to the same face with its indices counted from zero again. Read
    // back, the face has 6 vertices and its indices 0, 1, 2 become 3, 4, 5.
    face->setFacets(3, v, n, 4, list, 0);
    FloatAppearance look;
    // Diffuse sets flag bit 2 and shininess sets bit 16, so the face's appearance comes back with
    // flags 18.
    look.setDiffuse(0.9f, 0.9f, 0.9f);
    look.setShininess(0.5f);
    face->setAppearance(look);
    scene->createBody("geom1", &curves, 1, nullptr, false);
    curves->createEdge(&edge, nullptr, false);
    edge->setCircularArc({0.1, 0, 0}, {0, 0.1, 0}, {-0.1, 0, 0}, false);
    edge->setColor(0x0000FF);
    part->addBody(body);
    part->addBody(curves);
    // Only the z translation of 0.25 is checked after reading back.
    part->setTransform(Transform3d(Matrix3d(), {0, 0, 0.25}, 1.0));
    part->setAppearance(look, false);
    anim->animate(part, Transform3d(Matrix3d(), {0, 0, 0.1}, 1.0));
    cfg->setVisibility(part, true);
    cfg->addMassProp(MassProperties(0.94, 1.2e-4, 0.0175, 7850, {0.05, 0.03, 0.01}, "STEEL"));
    cfg->addHoleProps({0.05, 0.03, 0}, {0.05, 0.03, 0.02}, 0.016f);
    // The two cells given in the row below come back behind a leading "1", as {"1", "PLATE.PRT",
    // "1"}.
    cfg->createBOM(&bom, {{"ITEM NO.", 12}, {"PART NUMBER", 50}, {"QTY", 8}}, 0.001);
    const char* row[2] = {"PLATE.PRT", "1"};
    bom->createRow(row, 2);
    bom->publishTable();
    // The display name is stored as given, backslashes included, and is read back unchanged.
    scene->setDisplayFileName("Z:\\work\\ASM.vASM");
  }
  void TearDown() override { VXScene::destroyScene(scene); }

  // EXPECT rather than ASSERT: a failed read records the reader's error text and returns an empty
  // scene. The caller's size ASSERTs then stop the test.
  model::Scene readBack(const fs::path& file, const std::string& password) {
    model::Scene back;
    std::string error;
    EXPECT_TRUE(vexcore::file::readViewerFile(file.string(), password, &back, &error)) << error;
    return back;
  }

  VXScene* scene = nullptr;
};

TEST_F(SerializeTest, WhatTheCallsPutInComesBack) {
  fs::path file = vextest::makeDir("ser") / "ASM.vASM";
  ExportParams params;
  params.sceneKind = 1;
  params.unitCode = 0;
  // The same colour is the ExportParams default, so setting it only makes the value explicit.
  params.backgroundColor = 0x009B5D00;
  // Here the path is written in Windows form; the password test passes the POSIX path as is.
  ASSERT_EQ(scene->serialize(windowsForm(file).c_str(), params), VX_SUCCESS);
  model::Scene back = readBack(file, "");

  EXPECT_EQ(back.header.version, "Vexpub Version : 8.0");
  EXPECT_EQ(back.displayFileName, "Z:\\work\\ASM.vASM");
  EXPECT_TRUE(back.exportSettings.present);
  EXPECT_EQ(back.exportSettings.sceneKind, 1);
  ASSERT_EQ(back.configurations.size(), 1u);
  const model::Configuration& c = back.configurations[0];
  EXPECT_EQ(c.name, "Default");
  ASSERT_EQ(c.roots.size(), 1u);
  // Roots and children are indices into back.nodes, not nodes themselves.
  const model::Node& root = back.nodes[static_cast<size_t>(c.roots[0])];
  EXPECT_EQ(root.name, "Root");
  ASSERT_EQ(root.children.size(), 1u);
  const model::Node& part = back.nodes[static_cast<size_t>(root.children[0])];
  EXPECT_EQ(part.name, "PLATE<1>");
  ASSERT_TRUE(part.transform);
  EXPECT_NEAR(part.transform->translation.z, 0.25, 1e-6);
  // The bodies come back in addBody order: the faces body first, the curves body second.
  ASSERT_EQ(part.bodies.size(), 2u);
  const model::Body& body = back.bodies[static_cast<size_t>(part.bodies[0])];
  ASSERT_EQ(body.faces.size(), 1u);
  EXPECT_EQ(body.faces[0].vertexCount(), 6u);
  EXPECT_EQ(body.faces[0].indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  ASSERT_TRUE(body.faces[0].appearance);
  EXPECT_EQ(body.faces[0].appearance->flags, 2u + 16u);
  const model::Body& curves = back.bodies[static_cast<size_t>(part.bodies[1])];
  ASSERT_EQ(curves.edges.size(), 1u);
  EXPECT_EQ(curves.edges[0].kind, model::EdgeKind::CircularArc);
  EXPECT_EQ(curves.edges[0].color, 0x0000FFu);
  ASSERT_EQ(c.animations.size(), 1u);
  ASSERT_EQ(c.animations[0].frames.size(), 1u);
  EXPECT_EQ(c.massProperties.at(0).text, "STEEL");
  EXPECT_NEAR(c.holes.at(0).diameter, 0.016, 1e-6);
  ASSERT_EQ(c.boms.size(), 1u);
  EXPECT_EQ(c.boms[0].rows.at(0), (std::vector<std::string>{"1", "PLATE.PRT", "1"}));
}

TEST_F(SerializeTest, PasswordProtectedFileNeedsItsPassword) {
  fs::path file = vextest::makeDir("ser-pw") / "ASM.vASM";
  ExportParams params;
  params.setPassword("Tr1cky!pw");
  ASSERT_EQ(scene->serialize(file.c_str(), params), VX_SUCCESS);
  std::string bytes = vextest::readFile(file);
  // Neither the password nor a node name appears in the bytes, so the whole content is sealed and
  // not just a part.
  EXPECT_EQ(bytes.find("Tr1cky!pw"), std::string::npos);
  EXPECT_EQ(bytes.find("PLATE<1>"), std::string::npos);  // sealed whole
  model::Scene back;
  std::string error;
  EXPECT_FALSE(vexcore::file::readViewerFile(file.string(), "wrong", &back, &error));
  EXPECT_FALSE(error.empty());
  // The right password gives back the two nodes: the assembly "Root" and the part "PLATE<1>".
  EXPECT_EQ(readBack(file, "Tr1cky!pw").nodes.size(), 2u);
}

TEST_F(SerializeTest, RefusedWriteLeavesTheExistingFile) {
  fs::path dir = vextest::makeDir("ser-keep");
  fs::path file = dir / "ASM.vASM";
  vextest::writeFile(file, "previous");
  ExportParams params;
  // A NaN view transform makes serialize refuse before anything replaces the file, so "previous"
  // survives.
  params.viewTransform = Transform3d(std::numeric_limits<double>::quiet_NaN());
  EXPECT_NE(scene->serialize(file.c_str(), params), VX_SUCCESS);
  EXPECT_EQ(vextest::readFile(file), "previous");
  // A missing folder also fails. The count below shows that neither this call nor the refused one
  // left a new file or folder.
  EXPECT_NE(scene->serialize((dir / "no-such-folder" / "x.vASM").c_str(), ExportParams()),
            VX_SUCCESS);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SerializeTest, AFailedWriteSaysWhyAndTheNextWriteClearsIt) {
  fs::path dir = vextest::makeDir("ser-why");
  // "a-file" is a regular file, so any path beneath it fails with "Not a directory".
  vextest::writeFile(dir / "a-file", "");
  // Before any write, the error text is empty rather than null.
  EXPECT_STREQ(scene->getWriteError(), "");
  fs::path inFile = dir / "a-file" / "ASM.vASM";
  EXPECT_NE(scene->serialize(inFile.c_str(), ExportParams()), VX_SUCCESS);
  std::string why = scene->getWriteError();
  // The message names both the path and the system's reason.
  EXPECT_NE(why.find(inFile.string()), std::string::npos) << why;
  EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
  // A successful write clears the previous error.
  EXPECT_EQ(scene->serialize((dir / "ASM.vASM").c_str(), ExportParams()), VX_SUCCESS);
  EXPECT_STREQ(scene->getWriteError(), "");
}

}  // namespace
