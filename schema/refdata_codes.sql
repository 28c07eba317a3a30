-- The code tables behind the system's drop-downs. Each grid's key is the table's key; a code or a name
-- that the checked save keeps unique has a unique index besides. The set-up rows let a new database be
-- used at once; the users maintain them afterwards.
--
-- tab_收费类别: fee standards; bill lines store the name as their 费用名称 and copy the category.
CREATE TABLE tab_收费类别 (
    收费标准编号 char(10) NOT NULL,
    收费标准名称 char(10) NULL,
    费用类别 char(50) NULL,
    PRIMARY KEY (收费标准编号)
);
CREATE UNIQUE INDEX ux_收费类别_名称 ON tab_收费类别 (收费标准名称);

-- cheliang_feiyongleixing: fee types, numbered by the user. bz_guding 1 marks a fixed periodic fee; the
-- type with id 1 is the management fee the fixed dues are generated for.
CREATE TABLE cheliang_feiyongleixing (
    id int NOT NULL,
    feiyongleixing char(20) NULL,
    beizhu char(20) NULL,
    orderid int NULL DEFAULT 0,
    bz_guding int NULL DEFAULT 0,
    PRIMARY KEY (id)
);

-- tab_years, tab_年月信息表: the charging years and year-months.
CREATE TABLE tab_years (
    yearid char(10) NOT NULL,
    yearname char(10) NULL,
    PRIMARY KEY (yearid)
);
CREATE UNIQUE INDEX ux_years_yearname ON tab_years (yearname);

CREATE TABLE tab_年月信息表 (
    年月编号 char(10) NOT NULL,
    年月名称 char(10) NULL,
    PRIMARY KEY (年月编号)
);
CREATE UNIQUE INDEX ux_年月信息表_名称 ON tab_年月信息表 (年月名称);

-- T_车辆类型, T_所在区域, T_保险公司, T_颜色: keyed by the name the register stores; the code is unique too.
-- A vehicle type's code is a number: the fleet view reads it as one.
CREATE TABLE T_车辆类型 (
    车辆类型编号 char(10) NULL,
    车辆类型 char(50) NOT NULL,
    PRIMARY KEY (车辆类型)
);
CREATE UNIQUE INDEX ux_车辆类型_编号 ON T_车辆类型 (车辆类型编号);

CREATE TABLE T_所在区域 (
    区域编号 char(10) NULL,
    所在区域 char(50) NOT NULL,
    PRIMARY KEY (所在区域)
);
CREATE UNIQUE INDEX ux_所在区域_编号 ON T_所在区域 (区域编号);

CREATE TABLE T_保险公司 (
    保险公司编号 char(10) NULL,
    保险公司 char(50) NOT NULL,
    PRIMARY KEY (保险公司)
);
CREATE UNIQUE INDEX ux_保险公司_编号 ON T_保险公司 (保险公司编号);

CREATE TABLE T_颜色 (
    颜色编号 char(10) NULL,
    车身颜色 char(20) NOT NULL,
    PRIMARY KEY (车身颜色)
);
CREATE UNIQUE INDEX ux_颜色_编号 ON T_颜色 (颜色编号);

-- tab_投保险种, table_blank_list: insured kinds and mortgage banks. Their grids test nothing for
-- uniqueness, so a hidden id tells two equal rows apart. Insured-kind codes are numbers: policies use
-- them as line ids.
CREATE TABLE tab_投保险种 (
    投保险种编号 char(30) NULL,
    投保险种名称 char(200) NULL,
    id int identity NOT NULL,
    PRIMARY KEY (id)
);

CREATE TABLE table_blank_list (
    银行编号 char(50) NULL,
    银行名称 char(50) NULL,
    id int identity NOT NULL,
    PRIMARY KEY (id)
);

-- T_vazarad_baoanfangshi: how an accident was reported.
CREATE TABLE T_vazarad_baoanfangshi (
    id int NOT NULL,
    baoanfangshi char(50) NULL,
    beizhu char(50) NULL,
    PRIMARY KEY (id)
);

INSERT INTO tab_收费类别 (收费标准编号, 收费标准名称, 费用类别) VALUES ('001', '管理费', '年');
INSERT INTO tab_收费类别 (收费标准编号, 收费标准名称, 费用类别) VALUES ('002', '服务费', '月');
INSERT INTO tab_收费类别 (收费标准编号, 收费标准名称, 费用类别) VALUES ('003', 'GPS服务费', '年');
INSERT INTO tab_收费类别 (收费标准编号, 收费标准名称, 费用类别) VALUES ('004', '保险代办费', '其他');
INSERT INTO tab_收费类别 (收费标准编号, 收费标准名称, 费用类别) VALUES ('005', '二级维护费', '季度');

INSERT INTO cheliang_feiyongleixing (id, feiyongleixing, beizhu, orderid, bz_guding) VALUES (1, '管理费', '每月固定', 1, 1);
INSERT INTO cheliang_feiyongleixing (id, feiyongleixing, beizhu, orderid, bz_guding) VALUES (2, '服务费', '每月固定', 2, 1);
INSERT INTO cheliang_feiyongleixing (id, feiyongleixing, beizhu, orderid, bz_guding) VALUES (3, 'GPS服务费', NULL, 3, 0);
INSERT INTO cheliang_feiyongleixing (id, feiyongleixing, beizhu, orderid, bz_guding) VALUES (4, '保险费', NULL, 4, 0);
INSERT INTO cheliang_feiyongleixing (id, feiyongleixing, beizhu, orderid, bz_guding) VALUES (5, '代办费', NULL, 5, 0);
INSERT INTO cheliang_feiyongleixing (id, feiyongleixing, beizhu, orderid, bz_guding) VALUES (6, '其他', NULL, 6, 0);

INSERT INTO tab_years (yearid, yearname) VALUES ('2025', '2025年');
INSERT INTO tab_years (yearid, yearname) VALUES ('2026', '2026年');
INSERT INTO tab_years (yearid, yearname) VALUES ('2027', '2027年');

INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202601', '2026年01月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202602', '2026年02月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202603', '2026年03月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202604', '2026年04月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202605', '2026年05月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202606', '2026年06月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202607', '2026年07月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202608', '2026年08月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202609', '2026年09月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202610', '2026年10月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202611', '2026年11月');
INSERT INTO tab_年月信息表 (年月编号, 年月名称) VALUES ('202612', '2026年12月');

INSERT INTO T_车辆类型 (车辆类型编号, 车辆类型) VALUES ('1', '重型货车');
INSERT INTO T_车辆类型 (车辆类型编号, 车辆类型) VALUES ('2', '中型货车');
INSERT INTO T_车辆类型 (车辆类型编号, 车辆类型) VALUES ('3', '轻型货车');
INSERT INTO T_车辆类型 (车辆类型编号, 车辆类型) VALUES ('4', '牵引车');
INSERT INTO T_车辆类型 (车辆类型编号, 车辆类型) VALUES ('5', '挂车');
INSERT INTO T_车辆类型 (车辆类型编号, 车辆类型) VALUES ('6', '大型客车');

INSERT INTO T_所在区域 (区域编号, 所在区域) VALUES ('01', '城区');
INSERT INTO T_所在区域 (区域编号, 所在区域) VALUES ('02', '开发区');
INSERT INTO T_所在区域 (区域编号, 所在区域) VALUES ('03', '东乡');
INSERT INTO T_所在区域 (区域编号, 所在区域) VALUES ('04', '西乡');
INSERT INTO T_所在区域 (区域编号, 所在区域) VALUES ('05', '外地');

INSERT INTO T_保险公司 (保险公司编号, 保险公司) VALUES ('01', '安泰财产保险');
INSERT INTO T_保险公司 (保险公司编号, 保险公司) VALUES ('02', '华信财产保险');
INSERT INTO T_保险公司 (保险公司编号, 保险公司) VALUES ('03', '国瑞保险');
INSERT INTO T_保险公司 (保险公司编号, 保险公司) VALUES ('04', '长运财产保险');

INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('01', '白色');
INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('02', '黑色');
INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('03', '红色');
INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('04', '蓝色');
INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('05', '黄色');
INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('06', '绿色');
INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('07', '灰色');
INSERT INTO T_颜色 (颜色编号, 车身颜色) VALUES ('08', '银色');

INSERT INTO tab_投保险种 (投保险种编号, 投保险种名称) VALUES ('1', '机动车交通事故责任强制保险');
INSERT INTO tab_投保险种 (投保险种编号, 投保险种名称) VALUES ('2', '车辆损失险');
INSERT INTO tab_投保险种 (投保险种编号, 投保险种名称) VALUES ('3', '第三者责任险');
INSERT INTO tab_投保险种 (投保险种编号, 投保险种名称) VALUES ('4', '车上人员责任险');
INSERT INTO tab_投保险种 (投保险种编号, 投保险种名称) VALUES ('5', '全车盗抢险');
INSERT INTO tab_投保险种 (投保险种编号, 投保险种名称) VALUES ('6', '不计免赔险');

INSERT INTO table_blank_list (银行编号, 银行名称) VALUES ('01', '城东商业银行');
INSERT INTO table_blank_list (银行编号, 银行名称) VALUES ('02', '农村信用合作社');
INSERT INTO table_blank_list (银行编号, 银行名称) VALUES ('03', '滨江农商银行');

INSERT INTO T_vazarad_baoanfangshi (id, baoanfangshi, beizhu) VALUES (1, '电话报案', NULL);
INSERT INTO T_vazarad_baoanfangshi (id, baoanfangshi, beizhu) VALUES (2, '现场报案', NULL);
INSERT INTO T_vazarad_baoanfangshi (id, baoanfangshi, beizhu) VALUES (3, '网上报案', NULL);
INSERT INTO T_vazarad_baoanfangshi (id, baoanfangshi, beizhu) VALUES (4, '上门报案', NULL);
