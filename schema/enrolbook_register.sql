-- The vehicle register: one row per affiliated vehicle, its id the archive number (danganhao) every other
-- table refers to.
--
-- table_车辆登记表: 车牌号码 is unique (everything updated "by plate" relies on one row per plate), and so is
-- a 登记编号 that is not empty. 欠费总数 is the running arrears, a decimal that only in-SQL arithmetic
-- changes. Picture columns hold file paths. 车辆类型 and 车身颜色 are as wide as the code-table names they
-- receive.
CREATE TABLE table_车辆登记表 (
    登记编号 char(50) NULL,
    车主姓名 char(50) NULL,
    性别 char(10) NULL,
    联系电话 char(50) NULL,
    电话号码2 char(20) NULL,
    所在区域 char(50) NULL,
    身份证号 char(50) NULL,
    车主地址 char(50) NULL,
    入籍日期 datetime NULL,
    身份证复印件 char(250) NULL,
    车牌号码 char(30) NULL,
    车辆类型 char(50) NULL,
    厂牌类型 char(20) NULL,
    车身颜色 char(20) NULL,
    燃料 char(20) NULL,
    核定吨数 real NULL,
    发动机号 char(20) NULL,
    车架号 char(20) NULL,
    车辆分类 char(10) NULL,
    营运证号 char(30) NULL,
    车购税号 char(30) NULL,
    车辆总质量 char(50) NULL,
    整备质量 char(50) NULL,
    核定载客 char(50) NULL,
    车辆外廓尺寸 char(50) NULL,
    货箱内部尺寸 char(50) NULL,
    机动车辆登记证书号 char(100) NULL,
    运营吨位 char(50) NULL,
    征收吨位 char(50) NULL,
    养路费标准 char(50) NULL,
    是否有gps char(50) NULL,
    车辆照片 char(250) NULL,
    车辆状态 char(50) NULL,
    司机姓名 char(10) NULL,
    准驾车型 char(10) NULL,
    司机身份证号 char(50) NULL,
    驾驶证号 char(30) NULL,
    驾驶证办证日期 datetime NULL,
    资格证号 char(30) NULL,
    资格证办证日期 datetime NULL,
    驾驶证复印件 char(250) NULL,
    上岗证 char(250) NULL,
    驾驶员照片 char(30) NULL,
    保险单号 char(255) NULL,
    交强险保单号 char(100) NULL,
    投保日期 datetime NULL,
    商险投保日期 datetime NULL,
    保险金额 decimal(18,4) NULL,
    投保险种 char(200) NULL,
    保险公司 char(60) NULL,
    保险到期时间 datetime NULL,
    强险到期时间 datetime NULL,
    保险生效时间 datetime NULL,
    年审时间 datetime NULL,
    年审到期时间 datetime NULL,
    年审上牌时间 datetime NULL,
    二级维护开始时间 datetime NULL,
    二级维护到期时间 datetime NULL,
    营运证期时间 datetime NULL,
    挂靠到期时间 datetime NULL,
    合同年限 int NULL,
    管理费金额 decimal(18,0) NULL,
    管理费到期时间 datetime NULL,
    欠费总数 decimal(18,2) NOT NULL DEFAULT 0,
    是否有挂车 char(50) NULL,
    挂车车牌号 char(50) NULL,
    挂车商险单号 char(50) NULL,
    挂车强险单号 char(50) NULL,
    挂车商险投保时间 datetime NULL,
    挂车强险投保时间 datetime NULL,
    挂车商险到期时间 datetime NULL,
    挂车强险到期时间 datetime NULL,
    挂车信息 char(200) NULL,
    备注 char(200) NULL,
    id int identity NOT NULL,
    状态 char(10) NULL DEFAULT '1',
    保险记录 char(10) NULL,
    异动情况 char(50) NULL,
    年审记录 char(26) NULL,
    车属单位 char(26) NULL,
    综合评价 char(26) NULL,
    出险情况 char(50) NULL,
    PRIMARY KEY (id)
);
CREATE UNIQUE INDEX ux_车辆登记表_车牌号码 ON table_车辆登记表 (车牌号码);
CREATE UNIQUE INDEX ux_车辆登记表_登记编号 ON table_车辆登记表 (登记编号) WHERE 登记编号 <> '';
-- The lists of the register in the order of its numbers (the vehicle finder), empty numbers included.
CREATE INDEX ix_车辆登记表_登记编号 ON table_车辆登记表 (登记编号);
-- The due dates, each read by range by the reminders.
CREATE INDEX ix_车辆登记表_保险到期时间 ON table_车辆登记表 (保险到期时间);
CREATE INDEX ix_车辆登记表_强险到期时间 ON table_车辆登记表 (强险到期时间);
CREATE INDEX ix_车辆登记表_年审到期时间 ON table_车辆登记表 (年审到期时间);
CREATE INDEX ix_车辆登记表_二级维护到期时间 ON table_车辆登记表 (二级维护到期时间);
CREATE INDEX ix_车辆登记表_营运证期时间 ON table_车辆登记表 (营运证期时间);
CREATE INDEX ix_车辆登记表_挂靠到期时间 ON table_车辆登记表 (挂靠到期时间);
CREATE INDEX ix_车辆登记表_挂车商险到期时间 ON table_车辆登记表 (挂车商险到期时间);
CREATE INDEX ix_车辆登记表_挂车强险到期时间 ON table_车辆登记表 (挂车强险到期时间);

-- chedui_cheliang: the older fleet table, served from the register so that there is one vehicle list and
-- one arrears total. Columns without a counterpart in the register are NULL. cheliangleixing is the code
-- of the vehicle's type and zhengfeidunwei the levy tonnage, each read as a number, NULL where the text is
-- no number or too long for the column. Writes to the columns taken as they are (qiankuan among them) reach the register.
CREATE VIEW chedui_cheliang AS
SELECT r.id AS id,
       r.车牌号码 AS chehao,
       r.车主姓名 AS chezhu,
       r.联系电话 AS lianxidianhua,
       r.电话号码2 AS lianxidianhua2,
       (SELECT CASE WHEN ltrim(rtrim(t.车辆类型编号)) <> '' AND len(ltrim(rtrim(t.车辆类型编号))) <= 9
                     AND replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(
                         ltrim(rtrim(t.车辆类型编号)), '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''),
                         '6', ''), '7', ''), '8', ''), '9', '') = ''
                    THEN CAST(ltrim(rtrim(t.车辆类型编号)) AS int) END
          FROM T_车辆类型 t WHERE t.车辆类型 = r.车辆类型) AS cheliangleixing,
       r.发动机号 AS fadongjihao,
       r.车架号 AS chejiahao,
       r.车主地址 AS zhuzhi,
       r.入籍日期 AS ruhuriqi,
       CAST(NULL AS char(10)) AS caozuoyuan,
       CAST(NULL AS datetime) AS riqi,
       r.欠费总数 AS qiankuan,
       r.核定吨数 AS dunwei,
       r.营运证号 AS yingyunzhenghao,
       r.车身颜色 AS cheshenyanse,
       CASE WHEN replace(ltrim(rtrim(r.征收吨位)), '.', '') <> '' AND len(ltrim(rtrim(r.征收吨位))) <= 15
             AND replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(
                 ltrim(rtrim(r.征收吨位)), '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''), '6', ''),
                 '7', ''), '8', ''), '9', '') IN ('', '.')
            THEN CAST(ltrim(rtrim(r.征收吨位)) AS decimal(18,2)) END AS zhengfeidunwei,
       r.车购税号 AS gouzhizhenghao,
       CAST(NULL AS datetime) AS jihuahaikuanriqi,
       CAST(NULL AS char(50)) AS yingshoufangshi,
       r.车辆状态 AS cheliangzhuangtai,
       r.厂牌类型 AS changpaixinghao,
       r.备注 AS beizhu,
       CAST(NULL AS char(150)) AS sijidianhua,
       CAST(NULL AS char(250)) AS ruhudidian,
       CAST(NULL AS char(250)) AS tichedidian,
       CAST(NULL AS char(50)) AS zhuanrushijian,
       CAST(NULL AS char(50)) AS zhuanchushijian,
       CAST(NULL AS char(50)) AS baoganyueshu,
       r.养路费标准 AS yangyufeibiaozhun,
       CAST(NULL AS char(500)) AS tebietixing
  FROM table_车辆登记表 r;

-- On SQLite the view takes updates through this trigger: the columns taken as they are go to the register,
-- a change to a computed column is refused as PostgreSQL refuses it.
CREATE TRIGGER chedui_cheliang_update INSTEAD OF UPDATE ON chedui_cheliang
FOR EACH ROW BEGIN
    SELECT RAISE(ABORT, 'cannot update a computed column of view chedui_cheliang')
     WHERE NEW.cheliangleixing IS NOT OLD.cheliangleixing OR NEW.zhengfeidunwei IS NOT OLD.zhengfeidunwei
        OR NEW.caozuoyuan IS NOT NULL OR NEW.riqi IS NOT NULL OR NEW.jihuahaikuanriqi IS NOT NULL
        OR NEW.yingshoufangshi IS NOT NULL OR NEW.sijidianhua IS NOT NULL OR NEW.ruhudidian IS NOT NULL
        OR NEW.tichedidian IS NOT NULL OR NEW.zhuanrushijian IS NOT NULL OR NEW.zhuanchushijian IS NOT NULL
        OR NEW.baoganyueshu IS NOT NULL OR NEW.tebietixing IS NOT NULL;
    UPDATE table_车辆登记表
       SET id = NEW.id, 车牌号码 = NEW.chehao, 车主姓名 = NEW.chezhu, 联系电话 = NEW.lianxidianhua,
           电话号码2 = NEW.lianxidianhua2, 发动机号 = NEW.fadongjihao, 车架号 = NEW.chejiahao,
           车主地址 = NEW.zhuzhi, 入籍日期 = NEW.ruhuriqi, 欠费总数 = NEW.qiankuan, 核定吨数 = NEW.dunwei,
           营运证号 = NEW.yingyunzhenghao, 车身颜色 = NEW.cheshenyanse, 车购税号 = NEW.gouzhizhenghao,
           车辆状态 = NEW.cheliangzhuangtai, 厂牌类型 = NEW.changpaixinghao, 备注 = NEW.beizhu,
           养路费标准 = NEW.yangyufeibiaozhun
     WHERE id = OLD.id;
END;

-- cheliang_Pic: stored pictures of a vehicle, one per kind; set up outside the system.
CREATE TABLE cheliang_Pic (
    danganhao int NOT NULL,
    leixing int NOT NULL,
    pic image NULL,
    PRIMARY KEY (danganhao, leixing)
);

-- T_车辆分类: the vehicle classes of the registration form's drop-down.
CREATE TABLE T_车辆分类 (
    车辆分类 char(10) NOT NULL,
    PRIMARY KEY (车辆分类)
);

INSERT INTO T_车辆分类 (车辆分类) VALUES ('普通货运');
INSERT INTO T_车辆分类 (车辆分类) VALUES ('危险货运');
INSERT INTO T_车辆分类 (车辆分类) VALUES ('旅客运输');
INSERT INTO T_车辆分类 (车辆分类) VALUES ('工程车辆');
